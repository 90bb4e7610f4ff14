// The snapshot tool as a user runs it: its exit codes, and the dump of a replayed moment.
#include "tests/support/ProgramUnderTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>
#include <sys/stat.h>

namespace {

using orvalde::BinDir;

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun Snapshot(const QString& program, const QStringList& args, const QByteArray& input = {}) {
    QProcess process;
    process.start(program, args);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QJsonObject NodeAt(const QJsonDocument& dump, const QString& path) {
    for (const auto& node : dump.object()["nodes"].toArray()) {
        if (node.toObject()["path"].toString() == path) return node.toObject();
    }
    return {};
}

TEST(SnapshotTool, ReplayedTicksBringTheDateTextsUpToDate) {
    ASSERT_FALSE(BinDir().isEmpty());
    const QString tool = BinDir() + "/orvalde-snapshot";
    const ToolRun before = Snapshot(tool, {"--at", "2024-12-31T23:59:59", "--dump", "-"});
    ASSERT_EQ(before.exitCode, 0) << before.err.toStdString();
    const QJsonDocument start = QJsonDocument::fromJson(before.out);
    EXPECT_EQ(NodeAt(start, "Space/ssMonth/DDay")["text"].toString(), "00");
    EXPECT_EQ(NodeAt(start, "Space/ssMonth/Year")["text"].toString(), "2024");
    EXPECT_EQ(NodeAt(start, "Space/ssDay/[17]")["text"].toString(), "31") << "the label starts as the day";

    // Frames at frame time 0 run the frame handler (the moon disc turns 5 × cos 0) and progress nothing.
    const ToolRun still = Snapshot(tool, {"--at", "2024-12-31T23:59:59", "--frames", "3", "--dump", "-"});
    ASSERT_EQ(still.exitCode, 0) << still.err.toStdString();
    const QJsonDocument atZero = QJsonDocument::fromJson(still.out);
    EXPECT_FLOAT_EQ(float(NodeAt(atZero, "Space/ssDay/Day")["turn"].toDouble()), 5.f);
    EXPECT_FLOAT_EQ(float(NodeAt(atZero, "Space/Table/[2]")["position"].toArray()[0].toDouble()), 20.f)
        << "the 3 o'clock station stays where it was built";

    // One second later it is New Year's Day: the tick brings the year, the day and the moon age.
    const ToolRun after = Snapshot(tool, {"--at", "2024-12-31T23:59:59", "--frame-time", "1", "--dump", "-"});
    ASSERT_EQ(after.exitCode, 0) << after.err.toStdString();
    const QJsonDocument ticked = QJsonDocument::fromJson(after.out);
    EXPECT_EQ(ticked.object()["clockDate"].toObject()["year"].toInt(), 2025);
    EXPECT_EQ(NodeAt(ticked, "Space/ssMonth/DDay")["text"].toString(), "1");
    EXPECT_EQ(NodeAt(ticked, "Space/ssMonth/Year")["text"].toString(), "2025");
    EXPECT_EQ(NodeAt(ticked, "Space/ssDay/[17]")["text"].toString(), "29");  // 1 January 2025: d = 329
    EXPECT_FLOAT_EQ(float(NodeAt(ticked, "Space/ssMonth/Strelkamonth")["turn"].toDouble()), 150.f);
}

TEST(SnapshotTool, BadArgumentsExitWithTwoAndAStartUpFailureWithOne) {
    const ToolRun bad = Snapshot(BinDir() + "/orvalde-snapshot", {"--frames", "0", "--dump", "-"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("--frames")) << bad.err.toStdString();

    // A copy of the tool in a folder without the meshes cannot start.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString lonely = folder.filePath("orvalde-snapshot");
    ASSERT_TRUE(QFile::copy(BinDir() + "/orvalde-snapshot", lonely));
    const ToolRun failed = Snapshot(lonely, {"--dump", "-"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains("File not found: \"" + QDir(folder.path()).canonicalPath().toUtf8() + "//qv_strl1.3ds\""))
        << failed.err.toStdString();
}

TEST(SnapshotTool, HelpGoesToStandardOutputAndTooOldOpenGlIsOneLine) {
    const QString tool = BinDir() + "/orvalde-snapshot";
    const ToolRun help = Snapshot(tool, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("usage: orvalde-snapshot") && help.out.contains("--dump FILE|-")) << help.out.data();
    EXPECT_TRUE(help.err.isEmpty()) << help.err.data();

    const ToolRun unknown = Snapshot(tool, {"--help-me"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.startsWith("orvalde-snapshot: unknown option --help-me\n")) << unknown.err.data();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MESA_GL_VERSION_OVERRIDE", "1.4");
    environment.insert("XDG_RUNTIME_DIR", folder.path());
    process.setProcessEnvironment(environment);
    process.start(tool, {"--png", folder.filePath("clock.png")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    const QByteArray error = process.readAllStandardError();
    EXPECT_TRUE(error.startsWith("orvalde-snapshot: cannot draw: the clock needs OpenGL 2.1 or OpenGL ES 2.0; this "
                                 "display offers OpenGL 1.4") && error.count('\n') == 1)
        << error.data();
    EXPECT_FALSE(QFile::exists(folder.filePath("clock.png")));
}

// Pixels that differ by more than 3 % (8 levels) in a colour channel.
int DifferingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (d > 7) ++differing;
        }
    }
    return differing;
}

// The drivers of older machines, as Mesa plays them: its overrides limit the versions a context offers.
TEST(SnapshotTool, EveryOpenGlDrawsTheSamePictureAsOpenGl33Core) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto draw = [&](const QString& name, const std::vector<std::pair<QString, QString>>& variables) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("ORVALDE_GL");
        for (const auto& [variable, value] : variables) environment.insert(variable, value);
        process.setProcessEnvironment(environment);
        const QString png = folder.filePath(name + ".png");
        process.start(BinDir() + "/orvalde-snapshot",
                      {"--at", "2026-12-16T10:08:37", "--frame-time", "12", "--size", "400x300", "--png", png});
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QImage(png).convertToFormat(QImage::Format_RGB32);
    };
    const QImage core = draw("core", {});
    ASSERT_EQ(core.size(), QSize(400, 300));
    struct DriverCase { const char* name; std::vector<std::pair<QString, QString>> variables; };
    const DriverCase cases[] = {
        {"OpenGL 3.1", {{"MESA_GL_VERSION_OVERRIDE", "3.1"}, {"MESA_GLSL_VERSION_OVERRIDE", "140"}}},
        {"OpenGL 3.0", {{"MESA_GL_VERSION_OVERRIDE", "3.0"}, {"MESA_GLSL_VERSION_OVERRIDE", "130"}}},
        {"OpenGL 2.1", {{"MESA_GL_VERSION_OVERRIDE", "2.1"}, {"MESA_GLSL_VERSION_OVERRIDE", "120"}}},
        {"OpenGL ES 3.0", {{"ORVALDE_GL", "es3"}, {"MESA_GLES_VERSION_OVERRIDE", "3.0"}}},
        {"OpenGL ES 2.0", {{"ORVALDE_GL", "es2"}}},
    };
    for (const DriverCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = draw(c.name, c.variables);
        EXPECT_EQ(picture.size(), core.size());
        if (picture.size() != core.size()) continue;
        EXPECT_LE(DifferingPixels(picture, core), 400 * 300 / 200);
    }
}

TEST(SnapshotTool, InputIsReplayedBeforeTheFramesAndItsResultIsDumped) {
    const QString tool = BinDir() + "/orvalde-snapshot";
    const QByteArray script = "# a quarter turn to the left side, one notch out, a wider window\n"
                              "down 100 100 left\nmove 190 100 left\nup 190 100 left\n\nwheel 120\nresize 1024 768\n";
    const ToolRun run = Snapshot(tool, {"--at", "2025-01-01T12:00:00", "--input", "-", "--dump", "-"}, script);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonDocument dump = QJsonDocument::fromJson(run.out);
    const QJsonObject camera = dump.object()["camera"].toObject();
    const QJsonArray position = camera["position"].toArray();
    EXPECT_NEAR(position[0].toDouble(), -220.0, 2e-3);
    EXPECT_NEAR(position[1].toDouble(), 0.0, 2e-3);
    EXPECT_NEAR(position[2].toDouble(), 0.0, 2e-3);
    EXPECT_NEAR(camera["focalLength"].toDouble(), 341.333, 1e-3);
    const QJsonObject background = NodeAt(dump, "MyFon");
    EXPECT_EQ(background["props"].toObject()["Width"].toDouble(), 1024.0);
    EXPECT_EQ(background["props"].toObject()["Height"].toDouble(), 768.0);
    EXPECT_EQ(background["position"].toArray()[0].toDouble(), 512.0);
    EXPECT_EQ(background["position"].toArray()[1].toDouble(), 384.0);

    const ToolRun bad = Snapshot(tool, {"--input", "-", "--dump", "-"}, "wheel 120\n\nwheel fast\n");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("line 3")) << bad.err.toStdString();
    EXPECT_TRUE(bad.out.isEmpty());
    // A line that would retitle the terminal, with a NUL that would cut the message short.
    const ToolRun hostile =
        Snapshot(tool, {"--input", "-", "--dump", "-"}, QByteArray("\x1b]0;owned\x07\0tail 1\n", 16));
    EXPECT_EQ(hostile.exitCode, 2);
    EXPECT_FALSE(hostile.err.contains('\x1b')) << hostile.err.toStdString();
    EXPECT_TRUE(hostile.err.contains("\\x1b]0;owned\\x07\\x00tail\n")) << hostile.err.toStdString();
    const ToolRun missing = Snapshot(tool, {"--input", "/nonexistent/orvalde-input", "--dump", "-"});
    EXPECT_EQ(missing.exitCode, 2);
    // An input without end is refused at its first long line, not read until memory runs out.
    const ToolRun endless = Snapshot(tool, {"--input", "/dev/zero", "--dump", "-"});
    EXPECT_EQ(endless.exitCode, 2);
    EXPECT_EQ(endless.err, "orvalde-snapshot: --input /dev/zero: line 1: longer than 4096 bytes\n");
}

// An argument quoted in a message is shown with its control bytes escaped: it can neither drive the
// terminal nor cut the message short.
TEST(SnapshotTool, ArgumentsQuotedInMessagesAreEscaped) {
    const QString tool = BinDir() + "/orvalde-snapshot";
    const QString title = QString::fromLatin1("\x1b]0;owned\x07");
    struct Case { const char* name; QStringList arguments; QByteArray says; };
    const Case cases[] = {
        {"an unknown option", {"--" + title}, "unknown option --\\x1b]0;owned\\x07\n"},
        {"a bad value", {"--size", title, "--dump", "-"}, "--size wants WIDTHxHEIGHT, not \\x1b]0;owned\\x07\n"},
        {"an input that cannot be opened", {"--input", "/nonexistent/" + title, "--dump", "-"},
         "--input /nonexistent/\\x1b]0;owned\\x07: cannot be opened\n"},
        {"a picture that cannot be written", {"--png", "/nonexistent/" + title},
         "cannot write /nonexistent/\\x1b]0;owned\\x07\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Snapshot(tool, c.arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_FALSE(run.err.contains('\x1b')) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    }
}

// The dump goes where the shell sends it; a target that takes no bytes must fail the run, not pass it.
TEST(SnapshotTool, AnOutputThatCannotBeWrittenExitsWithOneAndSaysSo) {
    const QString tool = BinDir() + "/orvalde-snapshot";
    struct Case { const char* name; QString shell; QByteArray message; };
    const Case cases[] = {
        {"standard output on a full device", "\"$0\" --dump - >/dev/full", "cannot write the dump to standard output"},
        {"standard output closed", "\"$0\" --dump - >&-", "cannot write the dump to standard output"},
        {"a file on a full device", "\"$0\" --dump /dev/full", "cannot write /dev/full"},
        {"a picture on a full device", "\"$0\" --png /dev/full", "cannot write /dev/full"},
        // A picture so small that all of it waits in a buffer until the file is closed.
        {"a small picture on a full device", "\"$0\" --size 1x1 --png /dev/full", "cannot write /dev/full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Snapshot("/bin/sh", {"-c", c.shell, tool});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}

// Anything but a regular font file is a font that will not install: reported, and start-up goes on.
TEST(SnapshotTool, AFontThatIsNoRegularFileIsReportedWithoutWaiting) {
    struct Case { const char* name; std::function<bool(const QString&)> make; };
    const Case cases[] = {
        {"a FIFO nobody writes to", [](const QString& path) { return mkfifo(QFile::encodeName(path), 0600) == 0; }},
        {"a directory", [](const QString& path) { return QDir().mkdir(path); }},
        {"an endless device", [](const QString& path) { return QFile::link("/dev/zero", path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        for (const char* file : {"orvalde-snapshot", "qv_strl1.3ds", "qv_moon.3ds"})
            ASSERT_TRUE(QFile::copy(BinDir() + "/" + file, folder.filePath(file)));
        ASSERT_TRUE(c.make(folder.filePath("JOKERMAN.TTF")));

        const ToolRun run = Snapshot(folder.filePath("orvalde-snapshot"), {"--dump", "-"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Font not install!!!")) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains("\"Space/ssMonth/Year\"")) << "start-up went on to build the clock";
    }
}

}  // namespace
