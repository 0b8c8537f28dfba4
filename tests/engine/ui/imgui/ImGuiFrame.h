#pragma once
// An ImGui context with the default font, whose frames of a given size hold in their background
// list what the test paints.

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>

namespace engine {

class ImGuiFrame : public ::testing::Test {
  protected:
    static constexpr int kWidth = 64, kHeight = 48;

    explicit ImGuiFrame(ImVec2 size = {kWidth, kHeight}) : context_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = size;
        io.IniFilename = nullptr;
        io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~ImGuiFrame() override { ImGui::DestroyContext(context_); }
    ImGuiFrame(const ImGuiFrame&) = delete;
    ImGuiFrame& operator=(const ImGuiFrame&) = delete;

    const ImDrawData& frame(const std::function<void(ImDrawList&)>& paint) {
        ImGui::NewFrame();
        paint(*ImGui::GetBackgroundDrawList());
        ImGui::Render();
        return *ImGui::GetDrawData();
    }

  private:
    ImGuiContext* context_;
};

}  // namespace engine
