#include "converter/tool_resolver.h"

#include "converter/tool_starter.h"
#include "tests/converter/converter_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillan {
namespace {

// A program folder and two search-path folders, all empty at first.
class ToolResolverTest : public testing::Test
{
protected:
    // Each test gets a fresh temporary root holding the three folders; nothing is put into them
    // until a test calls put.
    void SetUp() override
    {
        for (const char* name : {"program", "path1", "path2"}) {
            ASSERT_TRUE(QDir(m_root.path()).mkpath(QString::fromLatin1(name)));
        }
    }

    QString folder(const char* name) const { return m_root.filePath(QString::fromLatin1(name)); }
    // Writes a fake tool by that name into the named folder and returns its full path, the value
    // findProgram is expected to give back.
    QString put(const char* folderName, const char* program)
    {
        test::writeFakeTool(folder(folderName), QString::fromLatin1(program));
        return QDir(folder(folderName)).filePath(QString::fromLatin1(program));
    }
    // A new resolver for each lookup, so each lookup sees the folders as they are at that moment.
    ToolResolver resolver() const { return ToolResolver(folder("program"), {folder("path1"), folder("path2")}); }

    QTemporaryDir m_root;
};

// Each put adds a match in a folder searched earlier, so the answer moves from path2 to path1 to
// program. "WAVECONV" without .exe still finds the file spelled WaveConv.Exe.
TEST_F(ToolResolverTest, FindsProgramsInFolderOrderWithoutRegardToCase)
{
    const QString inPath2 = put("path2", "WAVECONV");
    EXPECT_EQ(resolver().findProgram(QStringLiteral("waveconv.exe")), inPath2);

    const QString inPath1 = put("path1", "waveconv.exe");
    EXPECT_EQ(resolver().findProgram(QStringLiteral("waveconv.exe")), inPath1);

    const QString inProgram = put("program", "WaveConv.Exe");
    EXPECT_EQ(resolver().findProgram(QStringLiteral("waveconv.exe")), inProgram);
    EXPECT_EQ(resolver().findProgram(QStringLiteral("WAVECONV")), inProgram);
}

TEST_F(ToolResolverTest, SkipsWhatCannotRun)
{
    const QString plain = put("program", "gogo.exe");
    // Owner read and write only: the file exists but lacks execute permission.
    QFile::setPermissions(plain, QFile::ReadOwner | QFile::WriteOwner);
    // A folder named gogo matches the name but cannot run.
    ASSERT_TRUE(QDir(folder("path1")).mkdir(QStringLiteral("gogo")));
    EXPECT_FALSE(resolver().findProgram(QStringLiteral("gogo.exe")));

    // A runnable gogo without extension in the last folder is found behind the two candidates
    // passed over.
    const QString runnable = put("path2", "gogo");
    EXPECT_EQ(resolver().findProgram(QStringLiteral("gogo.exe")), runnable);
}

TEST_F(ToolResolverTest, DoesNotMatchOtherNames)
{
    // Names that contain or extend the wanted one don't count.
    put("program", "gogodll.exe");
    put("program", "gogo.exe.bak");
    put("program", "xgogo");
    EXPECT_FALSE(resolver().findProgram(QStringLiteral("gogo.exe")));
}

TEST_F(ToolResolverTest, AProgramOfTheToolsNameGetsTheToolsArguments)
{
    const QString gogo = put("path1", "gogo.exe");
    const ToolCall call{
        QStringLiteral("gogo.exe"), {QStringLiteral("-b"), QStringLiteral("128"), QStringLiteral("a b.WAV")}, {}};

    const std::optional<ResolvedTool> resolved = resolver().resolve(call);

    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->program, gogo);
    EXPECT_EQ(resolved->arguments, call.arguments);
    EXPECT_EQ(resolved->progressFormat, ToolProgress::Format::Percent);
}

// standIn and firstArgument name the program expected from path2 and the first argument of the
// built call; format is checked only when standIn is set.
struct StandInCase
{
    const char* name;
    const char* tool;
    std::vector<const char*> arguments;
    const char* standIn; // nullptr: none
    const char* firstArgument;
    ToolProgress::Format format;
};

class StandInTest : public ToolResolverTest, public testing::WithParamInterface<StandInCase>
{
};

TEST_P(StandInTest, IsUsedWhenTheToolIsMissing)
{
    const StandInCase& c = GetParam();
    for (const char* program : {"sox", "lame", "ffmpeg"}) {
        put("path2", program);
    }
    ToolCall call{QString::fromLatin1(c.tool), {}, {}};
    for (const char* argument : c.arguments) {
        call.arguments << QString::fromLatin1(argument);
    }

    const std::optional<ResolvedTool> resolved = resolver().resolve(call);

    if (c.standIn == nullptr) {
        EXPECT_FALSE(resolved);
        return;
    }
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->program, QDir(folder("path2")).filePath(QString::fromLatin1(c.standIn)));
    ASSERT_FALSE(resolved->arguments.isEmpty());
    EXPECT_EQ(resolved->arguments.first(), QString::fromLatin1(c.firstArgument));
    EXPECT_EQ(resolved->progressFormat, c.format);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, StandInTest,
    testing::Values(
        StandInCase{"waveconv", "waveconv.exe", {"in.WAV", "$in.WAV", "a"}, "sox", "-G", ToolProgress::Format::None},
        StandInCase{
            "lame", "LAME.exe", {"-b", "128", "in.WAV", "out.MP3"}, "lame", "-b", ToolProgress::Format::Percent},
        StandInCase{"wma8",
                    "WM8EUTIL.exe",
                    {"-input", "in.WAV", "-output", "out.WMA"},
                    "ffmpeg",
                    "-nostdin",
                    ToolProgress::Format::FfmpegProgress},
        StandInCase{"wma9",
                    "cscript.exe",
                    {"wmcmd.vbs", "-input", "in.WAV", "-output", "out.WMA"},
                    "ffmpeg",
                    "-nostdin",
                    ToolProgress::Format::FfmpegProgress},
        StandInCase{"gogo_has_none", "gogo.exe", {"in.WAV", "out.MP3"}, nullptr, nullptr, {}},
        StandInCase{"gogodll_has_none", "gogodll.exe", {"in.WAV", "out.MP3"}, nullptr, nullptr, {}},
        StandInCase{"other_script", "cscript.exe", {"other.vbs"}, nullptr, nullptr, {}},
        StandInCase{"waveconv_without_paths", "waveconv.exe", {"in.WAV"}, nullptr, nullptr, {}}),
    [](const testing::TestParamInfo<StandInCase>& info) { return std::string(info.param.name); });

TEST_F(ToolResolverTest, NoStandInWithoutItsProgram)
{
    EXPECT_FALSE(
        resolver().resolve({QStringLiteral("LAME.exe"), {QStringLiteral("a.WAV"), QStringLiteral("b.MP3")}, {}}));
    EXPECT_FALSE(resolver().resolve({QStringLiteral("waveconv.exe"),
                                     {QStringLiteral("a.WAV"), QStringLiteral("$a.WAV"), QStringLiteral("d")},
                                     {}}));
}

} // namespace
} // namespace quillan
