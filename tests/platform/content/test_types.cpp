/*
 * Binds the names used in JSON content to an enum's values, a struct's fields and the fields,
 * events and methods of three components. A field or method that content names but its type does
 * not list here is reported as an error by validation.
 */
#include "fixtures/test_types.hpp"
#include "platform/content/registry.hpp"

namespace jd::test {

// Sleepy is 5 although it is third in the list, so a value cannot be taken from its position.
JD_REGISTER_ENUM(Mood, {{"Calm", 0}, {"Angry", 1}, {"Sleepy", 5}});

JD_REGISTER_STRUCT(Row) {
    t.Field("Path", &Row::Path);
    t.Field("StartingPos", &Row::StartingPos);
    t.Field("mood", &Row::mood);
    t.Field("ids", &Row::ids);
    t.Field("marker", &Row::marker);
}

JD_REGISTER_COMPONENT(Probe) {
    t.Field("b", &Probe::b);
    t.Field("i", &Probe::i);
    t.Field("f", &Probe::f);
    t.Field("d", &Probe::d);
    t.Field("s", &Probe::s);
    t.Field("v2", &Probe::v2);
    t.Field("v3", &Probe::v3);
    t.Field("v4", &Probe::v4);
    t.Field("q", &Probe::q);
    t.Field("color", &Probe::color);
    t.Field("mood", &Probe::mood);
    t.Field("row", &Probe::row);
    t.Field("floats", &Probe::floats);
    t.Field("names", &Probe::names);
    t.Field("rows", &Probe::rows);
    t.Field("gos", &Probe::gos);
    t.Field("go", &Probe::go);
    t.Field("tr", &Probe::tr);
    t.Field("probe", &Probe::probe);
    t.Field("anyc", &Probe::anyc);
    t.Field("level", &Probe::level);
    t.Field("asset", &Probe::asset);
    // Content wires an event by method name, so a handler also needs a Method entry below.
    t.Event("onPing", &Probe::onPing);
    t.Event("onValue", &Probe::onValue);
    t.Method("Ping", &Probe::Ping);
    t.Method("Add", &Probe::Add);
    t.Method("SetF", &Probe::SetF);
    t.Method("SetFlag", &Probe::SetFlag);
    t.Method("Say", &Probe::Say);
}

// Registered types are flat: a subclass lists what content may set on it.
JD_REGISTER_COMPONENT(SubProbe) {
    t.Field("i", &Probe::i);
    t.Method("Ping", &Probe::Ping);
}

// Registers the type name alone, with nothing to set on it.
JD_REGISTER_COMPONENT(Other) {}

}  // namespace jd::test
