#pragma once
// How a person is dressed and built: hair, top and bottom, their colours, stature and girth. The
// people of a crowd each pick theirs from a number (PersonLook::pick), so that one run's crowd is
// the same every time and no two neighbours are likely to match.

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace game {

enum class HairStyle { Short, Long, Bun, Bald, Cap };
enum class TopStyle { TShirt, LongSleeves, Jacket };
enum class BottomStyle { Trousers, Shorts, Skirt };

struct PersonLook {
    glm::vec3 skin{0.93f, 0.74f, 0.6f};
    glm::vec3 hair{0.25f, 0.16f, 0.1f};
    glm::vec3 shirt{0.2f, 0.45f, 0.85f};
    glm::vec3 trousers{0.2f, 0.22f, 0.3f};  // or the shorts, or the skirt
    glm::vec3 shoes{0.12f, 0.12f, 0.12f};
    glm::vec3 jacket{0.3f, 0.3f, 0.34f};  // or the cap
    HairStyle hairStyle = HairStyle::Short;
    TopStyle top = TopStyle::TShirt;
    BottomStyle bottom = BottomStyle::Trousers;
    float stature = 1;  // the whole figure's scale
    float girth = 1;    // how broad the body and limbs are, times the usual

    static constexpr float kShortest = 0.9f, kTallest = 1.1f;
    static constexpr float kSlightest = 0.85f, kBroadest = 1.25f;

    // A look for the person numbered `hash`, every choice from its own bits.
    static PersonLook pick(std::uint32_t hash);
};

}  // namespace game

template <>
struct engine::EnumNames<game::HairStyle> {
    static constexpr std::array<std::string_view, 5> names{"short", "long", "bun", "bald", "cap"};
};
template <>
struct engine::EnumNames<game::TopStyle> {
    static constexpr std::array<std::string_view, 3> names{"t-shirt", "long-sleeves", "jacket"};
};
template <>
struct engine::EnumNames<game::BottomStyle> {
    static constexpr std::array<std::string_view, 3> names{"trousers", "shorts", "skirt"};
};
