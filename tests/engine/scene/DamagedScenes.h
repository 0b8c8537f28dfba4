#pragma once
// Scene files damaged in the ways that once took the game down or let a load run without end, with
// what the refusal has to name: shared by the loader's tests and the refusal benchmark.

#include <string>
#include <vector>

namespace tests {

struct DamagedScene {
    std::string name;
    std::string objects;  // the "objects" array, or the whole file when it starts with '!'
    std::vector<std::string> mentions;
};

// The whole file: a good object first (which must not survive the refusal), then the case's objects.
inline std::string damagedSceneText(const std::string& objects) {
    if (objects[0] == '!') return objects.substr(1);
    return R"({"objects": [{"name": "Fine", "components": [{"type": "Probe", "label": "fine"}]}, )" +
           objects.substr(1) + "}";
}

namespace detail {
inline std::string repeat(const std::string& s, int n, const char* separator = ", ") {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? separator : "") + s;
    return out;
}
// Objects nested `depth` deep under Bad, each the only child of the one above.
inline std::string nested(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return R"([{"name": "Bad", "children": [)" + open + close + "]}]";
}
// Templates T1..Tn, each with ten children of the template below: 10^n objects from a few lines.
inline std::string tenfold(int levels, const std::string& leaf) {
    std::string templates = R"("T0": )" + leaf;
    for (int i = 1; i <= levels; ++i) {
        templates += ", \"T" + std::to_string(i) + R"(": {"children": [)" +
                     repeat(R"({"name": "c", "template": "T)" + std::to_string(i - 1) + "\"}", 10) + "]}";
    }
    return R"(!{"templates": {)" + templates +
           R"(}, "objects": [{"name": "Fine"}, {"name": "Bad", "template": "T)" + std::to_string(levels) +
           "\"}]}";
}
}  // namespace detail

inline std::vector<DamagedScene> damagedScenes() {
    using detail::nested;
    using detail::repeat;
    using detail::tenfold;
    return {
        // Numbers too large for any type stop the parser; the error still says where.
        {"NumberBeyondEveryTypeInAField",
         R"([{"name": "Bad", "components": [{"type": "FieldKinds", "speed": 1e400}]}])",
         {"'Bad'", "component FieldKinds: field 'speed'", "1e400", "out of range"}},
        {"NumberBeyondEveryTypeInAPosition",
         R"([{"name": "Bad", "position": [0, -1e999, 0]}])",
         {"'Bad'", "position", "out of range"}},
        {"NumberBeyondEveryTypeInAChild",
         R"([{"name": "Bad", "children": [{"name": "Kid", "scale": [1, 1, 2e308]}]}])",
         {"'Bad/Kid'", "scale", "out of range"}},
        {"NumberBeyondEveryTypeInATemplate",
         R"(!{"templates": {"T": {"components": [{"type": "FieldKinds", "weights": [1, 9e9999]}]}}, "objects": []})",
         {"template 'T'", "component FieldKinds: field 'weights'", "out of range"}},
        // Numbers that a double holds but a float does not.
        {"PositionBeyondFloat",
         R"([{"name": "Bad", "position": [1e300, 0, 0]}])",
         {"'Bad'", "position", "out of range for a float"}},
        {"RotationBeyondFloat",
         R"([{"name": "Bad", "rotation": [0, 3.5e38, 0]}])",
         {"'Bad'", "rotation", "out of range for a float"}},
        {"FloatFieldBeyondFloat",
         R"([{"name": "Bad", "components": [{"type": "FieldKinds", "speed": 1e39}]}])",
         {"'Bad'", "'speed'", "out of range for a float"}},
        {"VectorFieldBeyondFloat",
         R"([{"name": "Bad", "components": [{"type": "FieldKinds", "offset": [0, -1e39, 0]}]}])",
         {"'Bad'", "'offset'", "out of range for a float"}},
        {"ArrayElementBeyondFloat",
         R"([{"name": "Bad", "components": [{"type": "FieldKinds", "weights": [1, 2, 1e200]}]}])",
         {"'Bad'", "'weights'", "element 2", "out of range for a float"}},
        {"AudioVolumeBeyondFloat",
         R"([{"name": "Bad", "components": [{"type": "AudioSource", "volume": 1e39}]}])",
         {"'Bad'", "component AudioSource: field 'volume'", "out of range for a float"}},
        // Misspelt names of enumerated fields.
        {"MisspeltRenderShape",
         R"([{"name": "Bad", "components": [{"type": "ShapeRenderer", "shape": "spehre"}]}])",
         {"'Bad'", "component ShapeRenderer: field 'shape'", "'spehre'",
          "box, sphere, capsule, cylinder or plane"}},
        {"MisspeltColliderShape",
         R"([{"name": "Bad", "components": [{"type": "Collider", "shape": "cylinder"}]}])",
         {"'Bad'", "component Collider: field 'shape'", "box, sphere or capsule"}},
        {"MisspeltAnchor",
         R"([{"name": "Bad", "components": [{"type": "Panel", "anchor": "middle"}]}])",
         {"'Bad'", "component Panel: field 'anchor'", "'middle'"}},
        {"MisspeltTextAlignment",
         R"([{"name": "Bad", "components": [{"type": "Text", "alignment": "Left"}]}])",
         {"'Bad'", "component Text: field 'alignment'", "'Left'"}},
        {"EnumAsANumber",
         R"([{"name": "Bad", "components": [{"type": "FieldKinds", "shade": 1}]}])",
         {"'Bad'", "'shade'", "expected one of"}},
        // Templates that include themselves.
        {"TemplateIncludesItself",
         R"(!{"templates": {"T": {"template": "T"}}, "objects": [{"name": "Bad", "template": "T"}]})",
         {"'Bad'", "template", "'T' includes itself"}},
        {"TemplatesIncludeEachOther",
         R"(!{"templates": {"A": {"template": "B"}, "B": {"template": "C"}, "C": {"template": "A"}},
              "objects": [{"name": "Bad", "template": "A"}]})",
         {"'Bad'", "template", "includes itself"}},
        {"TemplateIncludesItselfAsAChild",
         R"(!{"templates": {"T": {"children": [{"name": "Kid", "template": "T"}]}},
              "objects": [{"name": "Bad", "template": "T"}]})",
         {"'Bad/Kid'", "template", "'T' includes itself"}},
        {"TemplatesIncludeEachOtherAsChildren",
         R"(!{"templates": {"A": {"children": [{"name": "b", "template": "B"}]},
                            "B": {"children": [{"name": "a", "template": "A"}, {"name": "x"}]}},
              "objects": [{"name": "Bad", "template": "A"}]})",
         {"'Bad/b/a'", "template", "'A' includes itself"}},
        // Too deep, too many.
        {"ObjectsNestedTooDeep", nested(40), {"'Bad/N/N", "children", "deeper than 32"}},
        {"ObjectsNestedThousandsDeep", nested(100000), {"'Bad/N/N", "deeper than 128"}},
        {"ValuesNestedThousandsDeep",
         "[{\"name\": \"Bad\", \"components\": [{\"type\": \"FieldKinds\", \"weights\": " +
             std::string(200000, '[') + std::string(200000, ']') + "}]}]",
         {"'Bad'", "component FieldKinds: field 'weights'", "deeper than 128"}},
        {"TemplateExpandsToBillionsOfObjects",
         tenfold(9, R"({"name": "leaf"})"),
         {"'Bad/c/c/c/c/", "template", "more than 20000 objects"}},
        {"TemplateExpandsToBillionsOfValues",
         tenfold(3, R"({"name": "leaf", "components": [{"type": "FieldKinds", "weights": [)" +
                        repeat("0", 3000, ",") + "]}]}"),
         {"'Bad/c/c/", "template", "more than 2000000 values"}},
    };
}

}  // namespace tests
