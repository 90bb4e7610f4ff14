#include "app/SceneDump.h"

#include "scene/SpaceText.h"

#include <cmath>
#include <cstdio>

namespace orvalde {

namespace {

class JsonWriter {
public:
    std::string text;

    void Float(float v) { Number("%.9g", double(v)); }
    void Double(double v) { Number("%.17g", v); }
    void Int(long long v) { text += std::to_string(v); }

    void String(const std::string& s) {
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

    void Vec(Vec3f v) {
        text += '[';
        Float(v.x);
        text += ',';
        Float(v.y);
        text += ',';
        Float(v.z);
        text += ']';
    }

    void Key(const char* key) {
        String(key);
        text += ':';
    }

private:
    void Number(const char* format, double v) {
        if (!std::isfinite(v)) {
            text += "null";
            return;
        }
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, format, v);
        text += buffer;
    }
};

void WriteProperty(JsonWriter& out, const PropertyValue& value) {
    if (const auto* d = std::get_if<double>(&value)) {
        out.Float(static_cast<float>(*d));
    } else if (const auto* i = std::get_if<int>(&value)) {
        out.Int(*i);
    } else if (const auto* b = std::get_if<bool>(&value)) {
        out.text += *b ? "true" : "false";
    } else {
        out.String(std::get<std::string>(value));
    }
}

void WriteNode(JsonWriter& out, const TGLBaseSceneObject& object, const std::string& path, bool& first) {
    if (!first) out.text += ",\n";
    first = false;
    out.text += '{';
    out.Key("path");
    out.String(path);
    out.text += ',';
    out.Key("name");
    out.String(object.Name);
    out.text += ',';
    out.Key("kind");
    out.String(object.KindName());
    out.text += ',';
    out.Key("tag");
    out.Int(object.Tag);
    out.text += ',';
    out.Key("position");
    out.Vec(object.Position);
    out.text += ',';
    out.Key("direction");
    out.Vec(object.Direction);
    out.text += ',';
    out.Key("up");
    out.Vec(object.Up);
    out.text += ',';
    out.Key("scale");
    out.Vec(object.Scale);
    out.text += ',';
    out.Key("pitch");
    out.Float(object.PitchAngle());
    out.text += ',';
    out.Key("turn");
    out.Float(object.TurnAngle());
    out.text += ',';
    out.Key("roll");
    out.Float(object.RollAngle());
    out.text += ',';
    out.Key("material");
    if (object.MaterialName().empty()) {
        out.text += "null";
    } else {
        out.String(object.MaterialName());
    }
    if (const auto* text = dynamic_cast<const TGLSpaceText*>(&object)) {
        out.text += ',';
        out.Key("text");
        out.String(text->Text());
    }
    out.text += ',';
    out.Key("props");
    out.text += '{';
    bool firstProperty = true;
    for (const auto& [name, value] : object.Properties()) {
        if (!firstProperty) out.text += ',';
        firstProperty = false;
        out.Key(name.c_str());
        WriteProperty(out, value);
    }
    out.text += "}}";

    const auto& children = object.Children();
    for (size_t i = 0; i < children.size(); ++i) {
        const TGLBaseSceneObject& child = *children[i];
        const std::string step = child.Name.empty() ? "[" + std::to_string(i) + "]" : child.Name;
        WriteNode(out, child, path + "/" + step, first);
    }
}

}  // namespace

std::string DumpScene(const TGLScene& scene, const TGLCamera& camera, const TClockDate& date, double frameTime) {
    JsonWriter out;
    out.text += '{';
    out.Key("frameTime");
    out.Double(frameTime);
    out.text += ",\n";
    out.Key("clockDate");
    out.text += '{';
    out.Key("year");
    out.Int(date.year);
    out.text += ',';
    out.Key("month");
    out.Int(date.month);
    out.text += ',';
    out.Key("day");
    out.Int(date.day);
    out.text += ',';
    out.Key("dayOfWeek");
    out.Int(date.dayOfWeek);
    out.text += "},\n";
    out.Key("camera");
    out.text += '{';
    out.Key("position");
    out.Vec(camera.Position);
    out.text += ',';
    out.Key("focalLength");
    out.Float(camera.FocalLength());
    out.text += "},\n";
    out.Key("nodes");
    out.text += "[\n";
    bool first = true;
    const auto& roots = scene.Objects().Children();
    for (size_t i = 0; i < roots.size(); ++i) {
        const TGLBaseSceneObject& child = *roots[i];
        WriteNode(out, child, child.Name.empty() ? "[" + std::to_string(i) + "]" : child.Name, first);
    }
    out.text += "\n]}\n";
    return out.text;
}

}  // namespace orvalde
