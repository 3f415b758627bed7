/*
 * Gives loaded content somewhere to land and leaves evidence of what happened to it. Probe has
 * fields for plain values, rows, references and events, its hook notes which references were set
 * when it ran, and its callable methods store what they were given for a test to read afterwards.
 */
#pragma once
// Component and value types the content tests load from JSON.
#include <string>
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/event.hpp"
#include "platform/math/math.hpp"

namespace jd::test {

// The gap before Sleepy makes its value, 5, differ from its position, 2, so mixing up the two
// shows.
enum class Mood { Calm = 0, Angry = 1, Sleepy = 5 };

struct Row {
    std::string Path;
    Vector3 StartingPos{0.f};
    Mood mood = Mood::Calm;
    std::vector<int> ids;
    Ref<GameObject> marker;
};

class Probe : public Component {
    JD_COMPONENT(Probe)
    bool b = false;
    int i = 0;
    float f = 0.f;
    double d = 0.0;
    std::string s;
    Vector2 v2{0.f};
    Vector3 v3{0.f};
    Vector4 v4{0.f};
    Quaternion q{1, 0, 0, 0};
    Color color;
    Mood mood = Mood::Calm;
    Row row;
    std::vector<float> floats;
    std::vector<std::string> names;
    std::vector<Row> rows;
    std::vector<Ref<GameObject>> gos;
    Ref<GameObject> go;
    Ref<Transform> tr;
    Ref<Probe> probe;
    Ref<Component> anyc;
    TemplateRef level;
    AssetName asset;
    Event<> onPing;
    Event<float> onValue;

    // What the hooks and bound calls saw.
    int awakeCount = 0;
    bool awakeSawGo = false;
    bool awakeSawProbe = false;
    bool awakeSawRowMarker = false;
    int pings = 0;
    int sum = 0;
    float lastF = 0.f;
    bool flag = false;
    std::string said;

    // Notes the references as they are at this moment, since looking at the fields later could not
    // tell when they were set.
    void Awake() override {
        ++awakeCount;
        awakeSawGo = bool(go);
        awakeSawProbe = bool(probe);
        awakeSawRowMarker = bool(row.marker);
    }
    void Ping() { ++pings; }
    // Adds up instead of overwriting, so a repeated call shows: 2 and then 3 leave 5.
    void Add(int n) { sum += n; }
    void SetF(float v) { lastF = v; }
    void SetFlag(bool v) { flag = v; }
    void Say(const std::string& t) { said = t; }
};

class SubProbe : public Probe {
    JD_COMPONENT(SubProbe)
};

class Other : public Component {
    JD_COMPONENT(Other)
};

}  // namespace jd::test
