// The snapshot tool as a user runs it: its exit codes, and the dump of a replayed moment.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString BinDir() { return QString::fromLocal8Bit(qgetenv("ORVALDE_BIN_DIR")); }

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun Snapshot(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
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

}  // namespace
