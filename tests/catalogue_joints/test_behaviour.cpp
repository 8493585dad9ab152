#include "tests/support/scene_driver.h"
#include <gtest/gtest.h>
