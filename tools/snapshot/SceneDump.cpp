#include "tools/snapshot/SceneDump.h"

#include "scene/SpaceText.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace orvalde {

namespace {

// A small JSON writer that places the commas itself.
class JsonWriter {
public:
    std::string text;

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }

    // Starts a member of the current object; its value follows.
    JsonWriter& Key(const std::string& key) {
        Separate();
        Quoted(key);
        text += ':';
        pendingValue_ = true;
        return *this;
    }

    void Float(float v) { Number("%.9g", double(v)); }
    void Double(double v) { Number("%.17g", v); }
    void Int(long long v) { Raw(std::to_string(v)); }
    void Bool(bool v) { Raw(v ? "true" : "false"); }
    void Null() { Raw("null"); }
    void String(const std::string& s) {
        Separate();
        Quoted(s);
    }
    void Vec(Vec3f v) {
        BeginArray();
        Float(v.x);
        Float(v.y);
        Float(v.z);
        EndArray();
    }
    // The next member or closing bracket starts a new line.
    void NewLine() { newLine_ = true; }

private:
    void Open(char c) {
        Separate();
        text += c;
        first_.push_back(true);
    }
    void Close(char c) {
        first_.pop_back();
        BreakLine();
        text += c;
    }
    void BreakLine() {
        if (newLine_) text += '\n';
        newLine_ = false;
    }
    // A value right after its key needs no comma; any other one does, unless it comes first.
    void Separate() {
        if (pendingValue_) {
            pendingValue_ = false;
            return;
        }
        if (!first_.empty()) {
            if (!first_.back()) text += ',';
            first_.back() = false;
        }
        BreakLine();
    }
    void Raw(const std::string& s) {
        Separate();
        text += s;
    }
    void Number(const char* format, double v) {
        if (!std::isfinite(v)) return Null();
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, format, v);
        Raw(buffer);
    }
    void Quoted(const std::string& s) {
        text += '"';
        for (const char ch : s) {
            const auto c = static_cast<unsigned char>(ch);
            if (c == '"' || c == '\\') {
                text += '\\';
                text += ch;
            } else if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                text += buffer;
            } else {
                text += ch;
            }
        }
        text += '"';
    }

    std::vector<bool> first_;
    bool pendingValue_ = false;
    bool newLine_ = false;
};

void WriteProperty(JsonWriter& out, const PropertyValue& value) {
    if (const auto* d = std::get_if<double>(&value)) {
        out.Float(static_cast<float>(*d));
    } else if (const auto* i = std::get_if<int>(&value)) {
        out.Int(*i);
    } else if (const auto* b = std::get_if<bool>(&value)) {
        out.Bool(*b);
    } else {
        out.String(std::get<std::string>(value));
    }
}

// An unnamed object is named by its index among its siblings, in brackets.
std::string PathStep(const TGLBaseSceneObject& object, size_t index) {
    return object.Name.empty() ? "[" + std::to_string(index) + "]" : object.Name;
}

void WriteNode(JsonWriter& out, const TGLBaseSceneObject& object, const std::string& path) {
    out.NewLine();
    out.BeginObject();
    out.Key("path").String(path);
    out.Key("name").String(object.Name);
    out.Key("kind").String(object.KindName());
    out.Key("tag").Int(object.Tag);
    out.Key("position").Vec(object.Position);
    out.Key("direction").Vec(object.Direction);
    out.Key("up").Vec(object.Up);
    out.Key("scale").Vec(object.Scale);
    out.Key("pitch").Float(object.PitchAngle());
    out.Key("turn").Float(object.TurnAngle());
    out.Key("roll").Float(object.RollAngle());
    if (object.MaterialName().empty()) {
        out.Key("material").Null();
    } else {
        out.Key("material").String(object.MaterialName());
    }
    if (const auto* text = dynamic_cast<const TGLSpaceText*>(&object)) out.Key("text").String(text->Text());
    out.Key("props").BeginObject();
    for (const auto& [name, value] : object.Properties()) WriteProperty(out.Key(name), value);
    out.EndObject();
    out.EndObject();

    const auto& children = object.Children();
    for (size_t i = 0; i < children.size(); ++i) WriteNode(out, *children[i], path + "/" + PathStep(*children[i], i));
}

}  // namespace

std::string DumpScene(const TGLScene& scene, const TGLCamera& camera, const TClockDate& date, double frameTime) {
    JsonWriter out;
    out.BeginObject();
    out.Key("frameTime").Double(frameTime);
    out.NewLine();
    out.Key("clockDate").BeginObject();
    out.Key("year").Int(date.year);
    out.Key("month").Int(date.month);
    out.Key("day").Int(date.day);
    out.Key("dayOfWeek").Int(date.dayOfWeek);
    out.EndObject();
    out.NewLine();
    out.Key("camera").BeginObject();
    out.Key("position").Vec(camera.Position);
    out.Key("focalLength").Float(camera.FocalLength());
    out.EndObject();
    out.NewLine();
    out.Key("nodes").BeginArray();
    const auto& roots = scene.Objects().Children();
    for (size_t i = 0; i < roots.size(); ++i) WriteNode(out, *roots[i], PathStep(*roots[i], i));
    out.NewLine();
    out.EndArray();
    out.EndObject();
    return out.text + '\n';
}

}  // namespace orvalde
