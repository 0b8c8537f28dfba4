/*
 * Turns one number into a whole look, with no other input, so equal numbers give equal people.
 * pick() passes a single state by reference through the helpers; draw() scrambles it in place, and
 * the result selects a table entry, a weighted style or a size within a range.
 */
#include "game/look/PersonLook.h"

namespace game {

namespace {
constexpr glm::vec3 kSkins[] = {{0.98f, 0.82f, 0.7f}, {0.93f, 0.74f, 0.6f},  {0.85f, 0.65f, 0.5f},
                                {0.75f, 0.55f, 0.4f}, {0.55f, 0.38f, 0.26f}, {0.4f, 0.27f, 0.18f}};
constexpr glm::vec3 kHairs[] = {{0.08f, 0.07f, 0.06f}, {0.25f, 0.16f, 0.1f}, {0.45f, 0.28f, 0.14f},
                                {0.85f, 0.7f, 0.35f},  {0.62f, 0.25f, 0.1f}, {0.6f, 0.6f, 0.6f}};
constexpr glm::vec3 kShirts[] = {{0.35f, 0.55f, 0.3f},  {0.85f, 0.3f, 0.25f}, {0.95f, 0.85f, 0.3f},
                                 {0.6f, 0.35f, 0.7f},   {0.92f, 0.92f, 0.9f}, {0.25f, 0.6f, 0.75f},
                                 {0.45f, 0.45f, 0.5f},  {0.95f, 0.55f, 0.2f}, {0.9f, 0.55f, 0.65f},
                                 {0.15f, 0.25f, 0.45f}, {0.5f, 0.75f, 0.55f}, {0.75f, 0.2f, 0.35f}};
constexpr glm::vec3 kBottoms[] = {{0.22f, 0.24f, 0.35f}, {0.3f, 0.3f, 0.32f},   {0.35f, 0.25f, 0.18f},
                                  {0.15f, 0.15f, 0.18f}, {0.25f, 0.35f, 0.55f}, {0.5f, 0.45f, 0.35f},
                                  {0.6f, 0.2f, 0.25f},   {0.82f, 0.78f, 0.68f}};
constexpr glm::vec3 kJackets[] = {{0.3f, 0.3f, 0.34f},  {0.45f, 0.3f, 0.2f},  {0.15f, 0.3f, 0.2f},
                                  {0.7f, 0.15f, 0.12f}, {0.2f, 0.25f, 0.45f}, {0.85f, 0.8f, 0.65f}};
constexpr glm::vec3 kShoes[] = {
    {0.12f, 0.12f, 0.12f}, {0.45f, 0.3f, 0.2f}, {0.85f, 0.85f, 0.85f}, {0.7f, 0.2f, 0.15f}};

// Shares of each choice, in parts of 20.
constexpr int kHairShares[] = {7, 5, 2, 2, 4};  // short, long, bun, bald, cap
// Each list follows its enum's order, because pick() casts the index straight to the enum, and
// each must add up to 20.
constexpr int kTopShares[] = {9, 6, 5};         // t-shirt, long sleeves, jacket
constexpr int kBottomShares[] = {11, 5, 4};     // trousers, shorts, skirt

// A fresh number for each choice from the person's one.
std::uint32_t draw(std::uint32_t& state) {
    state ^= state >> 16;
    state *= 0x7feb352du;
    state ^= state >> 15;
    state *= 0x846ca68bu;
    state ^= state >> 16;
    return state;
}
template <class T, std::size_t N>
const T& among(const T (&list)[N], std::uint32_t& state) {
    return list[draw(state) % N];
}
template <std::size_t N>
int share(const int (&shares)[N], std::uint32_t& state) {
    // Walks down the shares until the number fits: for hair, 13 passes short (7, leaving 6) and
    // long (5, leaving 1) and lands on bun.
    int left = static_cast<int>(draw(state) % 20);
    for (std::size_t i = 0; i < N; ++i) {
        if (left < shares[i]) return static_cast<int>(i);
        left -= shares[i];
    }
    return 0;
}
float between(float lo, float hi, std::uint32_t& state) {
    // Both ends can occur: a remainder of 0 gives lo and 1000 gives hi, while 500 between 0.9 and
    // 1.1 gives 1.0.
    return lo + (hi - lo) * static_cast<float>(draw(state) % 1001) / 1000.0f;
}
}  // namespace

PersonLook PersonLook::pick(std::uint32_t hash) {
    std::uint32_t state = hash ^ 0x5bd1e995u;
    PersonLook look;
    // The order of the draws is part of the result: adding, removing or moving one changes the
    // choices after it for the same hash.
    look.skin = among(kSkins, state);
    look.hair = among(kHairs, state);
    look.shirt = among(kShirts, state);
    look.trousers = among(kBottoms, state);
    look.jacket = among(kJackets, state);
    look.shoes = among(kShoes, state);
    look.hairStyle = static_cast<HairStyle>(share(kHairShares, state));
    look.top = static_cast<TopStyle>(share(kTopShares, state));
    look.bottom = static_cast<BottomStyle>(share(kBottomShares, state));
    look.stature = between(kShortest, kTallest, state);
    look.girth = between(kSlightest, kBroadest, state);
    return look;
}

}  // namespace game
