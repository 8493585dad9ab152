/*
 * Defines the single ShellState record that the shell's functions share.
 */
#include "app/shell_state.h"

ShellState shell;
