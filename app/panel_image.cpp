#include "app/panel_image.h"

#include "gldraw/window_image.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl2.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// What a frame's panel pixels follow from: its draw data, copied.
struct ListCopy
{
    std::vector<ImDrawVert> vertices;
    std::vector<ImDrawIdx> indices;
    std::vector<ImDrawCmd> commands;
};

struct DataCopy
{
    bool valid = false;
    ImVec2 displayPos, displaySize, framebufferScale;
    std::vector<ListCopy> lists;
};

bool SameCommand(const ImDrawCmd& a, const ImDrawCmd& b)
{
    return a.ClipRect.x == b.ClipRect.x && a.ClipRect.y == b.ClipRect.y && a.ClipRect.z == b.ClipRect.z &&
           a.ClipRect.w == b.ClipRect.w && a.TextureId == b.TextureId && a.VtxOffset == b.VtxOffset &&
           a.IdxOffset == b.IdxOffset && a.ElemCount == b.ElemCount && a.UserCallback == b.UserCallback &&
           a.UserCallbackData == b.UserCallbackData;
}

template <typename T>
bool SameBytes(const std::vector<T>& kept, const ImVector<T>& now)
{
    return kept.size() == size_t(now.Size) && (kept.empty() || memcmp(kept.data(), now.Data, kept.size() * sizeof(T)) == 0);
}

bool SameVec(const ImVec2& a, const ImVec2& b) { return a.x == b.x && a.y == b.y; }

bool Same(const DataCopy& kept, const ImDrawData& data)
{
    if (!kept.valid || kept.lists.size() != size_t(data.CmdListsCount) || !SameVec(kept.displayPos, data.DisplayPos) ||
        !SameVec(kept.displaySize, data.DisplaySize) || !SameVec(kept.framebufferScale, data.FramebufferScale))
        return false;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        const ListCopy& copy = kept.lists[size_t(n)];
        if (!SameBytes(copy.vertices, list.VtxBuffer) || !SameBytes(copy.indices, list.IdxBuffer) ||
            copy.commands.size() != size_t(list.CmdBuffer.Size))
            return false;
        for (int i = 0; i < list.CmdBuffer.Size; ++i)
            if (!SameCommand(copy.commands[size_t(i)], list.CmdBuffer[i]))
                return false;
    }
    return true;
}

DataCopy Copy(const ImDrawData& data)
{
    DataCopy copy;
    copy.valid = true;
    copy.displayPos = data.DisplayPos;
    copy.displaySize = data.DisplaySize;
    copy.framebufferScale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        ListCopy l;
        l.vertices.assign(list.VtxBuffer.begin(), list.VtxBuffer.end());
        l.indices.assign(list.IdxBuffer.begin(), list.IdxBuffer.end());
        l.commands.assign(list.CmdBuffer.begin(), list.CmdBuffer.end());
        copy.lists.push_back(std::move(l));
    }
    return copy;
}

// Whether the pixels right of panelLeft follow from the draw data alone:
// drawn in window pixels, without callbacks, over an opaque background that
// covers them all first (the panel window's own, its first rectangle).
bool CoversPanel(const ImDrawData& data, float panelLeft)
{
    if (data.CmdListsCount == 0 || !SameVec(data.DisplayPos, ImVec2(0.0f, 0.0f)) ||
        !SameVec(data.FramebufferScale, ImVec2(1.0f, 1.0f)))
        return false;
    for (int n = 0; n < data.CmdListsCount; ++n)
        for (const ImDrawCmd& command : data.CmdLists[n]->CmdBuffer)
            if (command.UserCallback != nullptr)
                return false;
    const ImDrawList& first = *data.CmdLists[0];
    if (first.VtxBuffer.Size < 4 || first.IdxBuffer.Size < 6 || first.CmdBuffer.Size == 0 ||
        first.CmdBuffer[0].ElemCount < 6)
        return false;
    const ImDrawIdx rectangle[6] = {0, 1, 2, 0, 2, 3};
    if (memcmp(first.IdxBuffer.Data, rectangle, sizeof rectangle) != 0)
        return false;
    ImVec2 lower(first.VtxBuffer[0].pos), upper(first.VtxBuffer[0].pos);
    for (int i = 0; i < 4; ++i) {
        const ImDrawVert& v = first.VtxBuffer[i];
        if ((v.col & IM_COL32_A_MASK) != IM_COL32_A_MASK || !SameVec(v.uv, ImGui::GetIO().Fonts->TexUvWhitePixel))
            return false;
        lower = ImVec2(std::min(lower.x, v.pos.x), std::min(lower.y, v.pos.y));
        upper = ImVec2(std::max(upper.x, v.pos.x), std::max(upper.y, v.pos.y));
    }
    const ImVec4& clip = first.CmdBuffer[0].ClipRect;
    return lower.x <= panelLeft && lower.y <= 0.0f && upper.x >= data.DisplaySize.x && upper.y >= data.DisplaySize.y &&
           clip.x <= panelLeft && clip.y <= 0.0f && clip.z >= data.DisplaySize.x && clip.w >= data.DisplaySize.y;
}

// The commands that reach left of the panel, clipped to that side: drawn
// over the view every frame, as the whole draw data would draw them there.
class Spill
{
public:
    void Build(const ImDrawData& data, float panelLeft)
    {
        m_lists.clear();
        m_pointers.clear();
        m_data = data;
        m_data.TotalVtxCount = m_data.TotalIdxCount = 0;
        for (int n = 0; n < data.CmdListsCount; ++n) {
            const ImDrawList& list = *data.CmdLists[n];
            std::unique_ptr<ImDrawList> spill;
            for (const ImDrawCmd& command : list.CmdBuffer) {
                if (command.ClipRect.x >= panelLeft || !ReachesLeftOf(list, command, panelLeft))
                    continue;
                if (!spill) {
                    spill.reset(new ImDrawList(nullptr));
                    spill->VtxBuffer = list.VtxBuffer;
                    spill->IdxBuffer = list.IdxBuffer;
                }
                ImDrawCmd clipped = command;
                clipped.ClipRect.z = std::min(clipped.ClipRect.z, panelLeft);
                spill->CmdBuffer.push_back(clipped);
            }
            if (spill) {
                m_data.TotalVtxCount += spill->VtxBuffer.Size;
                m_data.TotalIdxCount += spill->IdxBuffer.Size;
                m_pointers.push_back(spill.get());
                m_lists.push_back(std::move(spill));
            }
        }
        m_data.CmdLists = m_pointers.data();
        m_data.CmdListsCount = int(m_pointers.size());
    }

    // Whether anything was drawn.
    bool Render()
    {
        if (m_data.CmdListsCount == 0)
            return false;
        ImGui_ImplOpenGL2_RenderDrawData(&m_data);
        return true;
    }

private:
    static bool ReachesLeftOf(const ImDrawList& list, const ImDrawCmd& command, float panelLeft)
    {
        for (unsigned i = command.IdxOffset; i < command.IdxOffset + command.ElemCount; ++i)
            if (list.VtxBuffer[list.IdxBuffer[int(i)]].pos.x < panelLeft)
                return true;
        return false;
    }

    std::vector<std::unique_ptr<ImDrawList>> m_lists;
    std::vector<ImDrawList*> m_pointers;
    ImDrawData m_data;
};

DataCopy lastData;
WindowImage panelImage;
Spill spill;
int imageFrames = 0;
int spillFrames = 0;

} // namespace

// A frame whose draw data is the last one's is drawn from the image; the
// second frame of the same draw data keeps it, so that a panel that changes
// every frame (a plot, a blinking cursor) is never read back.
void RenderPanel(ImDrawData* data, int panelLeft, int windowWidth, int windowHeight)
{
    const WindowRect rect{panelLeft, 0, windowWidth - panelLeft, windowHeight};
    const bool same = Same(lastData, *data);
    if (same && panelImage.Holds(rect)) {
        // The spill and the image cover pixels apart; the image goes last,
        // its copy waiting for what was drawn before it (see WindowImage).
        if (spill.Render())
            ++spillFrames;
        panelImage.Draw(rect);
        ++imageFrames;
        return;
    }
    ImGui_ImplOpenGL2_RenderDrawData(data);
    if (!same) {
        panelImage.Forget();
        lastData = Copy(*data);
        return;
    }
    if (CoversPanel(*data, float(panelLeft)) && windowWidth > panelLeft) {
        panelImage.Keep(rect);
        spill.Build(*data, float(panelLeft));
    }
}

int PanelImageFrames() { return imageFrames; }

int PanelSpillFrames() { return spillFrames; }
