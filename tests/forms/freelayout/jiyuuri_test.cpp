#include "forms/freelayout/jiyuuri.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "forms/services/template_output.h"
#include "freelayout_fixture.h"
#include "platform/files/paths.h"
#include "platform/forms/operator_input.h"
#include "tests/support/limited_child.h"

namespace tarvex::freelayout {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using workbook::Result;
namespace input = forms::input;

class JiyuuRiTest : public FreeLayoutTest {
 protected:
  void SetUp() override {
    FreeLayoutTest::SetUp();
    Main().Command20->SetTag("/home/op/data   ");
    forms::ShowModal(Program::Forms().Get("jiyuuRi"));
  }

  jiyuuRi& Window() { return dynamic_cast<jiyuuRi&>(*Program::Forms().Get("jiyuuRi")); }

  // Chooses a template in the Open dialog (nothing: Cancel) and presses the output button.
  void Output(std::optional<std::string> path) {
    desktop_.QueueFile(std::move(path));
    ASSERT_TRUE(input::Click(*Window().Command20));
  }
};

TEST_F(JiyuuRiTest, DesignAndTheFolderFromTheMainWindow) {
  jiyuuRi& w = Window();
  EXPECT_EQ(w.Caption(), "自由レイアウト");
  EXPECT_EQ(w.Command20->Caption(), "自由ﾚｲｱｳﾄ(エクセル形式)　 ファイルの読込　→　処理");
  EXPECT_EQ(w.Command20->ToolTipText(), "エクセルで作成したデータがごり用意出来ます");
  EXPECT_EQ(w.Command21->Caption(), "変数");
  EXPECT_EQ(w.Command1->Caption(), "閉じる");
  EXPECT_EQ(w.Command1->ToolTipText(), "メニューに戻ります");
  EXPECT_TRUE(w.Command1->FontBold());
  EXPECT_EQ(w.Label1->Caption(), "");
  EXPECT_EQ(w.TemplateFolder, "/home/op/data   ");

  ASSERT_TRUE(input::Click(*w.Command21));
  EXPECT_TRUE(Program::Forms().Get("helpokuri")->IsModal());
  Program::Forms().Get("helpokuri")->Unload();
  ASSERT_TRUE(input::Click(*w.Command1));
  EXPECT_FALSE(w.IsLoaded());
}

// One press: the dialog as set up, the template's name in the label, the report's
// steps in order with the entry boxes' texts as they stand, the output folder, and the
// written workbook opened on the desktop without a word.
TEST_F(JiyuuRiTest, ThePressFillsTheTemplateThroughTheReportsSteps) {
  Main().Box(6).SetText("佐藤 ");
  Main().Box(1).SetText("060-0001");
  Main().Box(16).SetText("りんご");
  Main().Box(16).SetBackColor(forms::Rgb(255, 192, 192));  // skipped on the waybills only
  Output("/home/op/見積.xls");

  ASSERT_EQ(desktop_.requests.size(), 1u);
  EXPECT_EQ(desktop_.requests[0].initialFolder, "/home/op/data");
  EXPECT_EQ(desktop_.requests[0].fileName, "*.xls;*.xlsx");
  EXPECT_EQ(desktop_.requests[0].filter, "*.xls;*.xlsx|*.xls;*.xlsx|");
  EXPECT_EQ(Window().Label1->Caption(), "/home/op/見積.xls");
  EXPECT_THAT(kinds, ElementsAre(TemplateKind::kXls));

  const std::vector<std::string>& calls = log->calls;
  ASSERT_EQ(calls.size(), 3u + 44u + 3u);
  EXPECT_EQ(calls[0], "open\t/home/op/見積.xls");
  EXPECT_EQ(calls[1], "begin-report");
  EXPECT_EQ(calls[2], "begin-page\tsheet1\t1");
  EXPECT_EQ(calls[3], "set\t**元氏名\t佐藤 ");
  EXPECT_EQ(calls[4], "set\t**元氏名前\t佐藤 ");
  EXPECT_EQ(calls[11], "set\t**元〒4\t-");
  EXPECT_EQ(calls[3 + 32], "set\t**商品1\tりんご");
  EXPECT_EQ(calls[3 + 38], "set\t**品名1\tりんご");
  EXPECT_EQ(calls[47], "end-page");
  EXPECT_EQ(calls[48], "end-report\t-2");
  EXPECT_EQ(calls[49], "output\t" + (files::DataFolder() / "自由レイアウト").string());
  EXPECT_THAT(desktop_.OpenedUrls(), ElementsAre("/out/0001 template.xls"));
  EXPECT_THAT(Boxes(), ElementsAre());
  EXPECT_TRUE(Window().IsModal());  // ready for another press
}

// The extension decides the report, in any case and width; anything else does nothing.
TEST_F(JiyuuRiTest, TheExtensionChoosesTheReport) {
  struct Case {
    const char* name;
    std::vector<TemplateKind> kinds;
  };
  const Case cases[] = {
      {"/t/a.xls", {TemplateKind::kXls}},           {"/t/a.xlsx", {TemplateKind::kXlsx}},
      {"/t/A.XLS", {TemplateKind::kXls}},           {"/t/A.XLSX", {TemplateKind::kXlsx}},
      {"/t/a.ｘｌｓｘ", {TemplateKind::kXlsx}},     {"/t/a.csv", {}},
      {"/t/a.xlsm", {}},                            {"/t/a.xls ", {}},
      {"/t/xls", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kinds.clear();
    log->calls.clear();
    Output(c.name);
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(log->calls.empty(), c.kinds.empty());
    EXPECT_EQ(Window().Label1->Caption(), c.name);
  }
}

TEST_F(JiyuuRiTest, ACancelledDialogEndsTheCommand) {
  Output(std::nullopt);
  EXPECT_EQ(Window().Label1->Caption(), "*.xls;*.xlsx");
  EXPECT_TRUE(kinds.empty());
  EXPECT_THAT(Boxes(), ElementsAre());
}

// Each failure the report gives is told once, with the template's or the output's name.
TEST_F(JiyuuRiTest, FailuresAreTold) {
  struct Case {
    std::map<std::string, Result> answers;
    bool opens;
    std::string box;
  };
  const std::string guide = "ご案内 | ";
  const std::string ok = " | ok | ok | ok";
  const Case cases[] = {
      {{{"open", Result::kUnreadable}, {"begin-report", Result::kNotOpen}, {"begin-page", Result::kNotOpen},
        {"set", Result::kNotOpen}, {"end-page", Result::kNotOpen}, {"end-report", Result::kNotOpen},
        {"output", Result::kNotOpen}},
       true, guide + "テンプレートを読めませんでした\r\r/t/a.xlsx" + ok},
      // A page sheet that cannot be read (too large, nested too deep) is the same to the operator.
      {{{"begin-page", Result::kUnreadable}, {"set", Result::kNoPageSheet}, {"end-page", Result::kNoPageSheet},
        {"output", Result::kNoPageSheet}},
       true, guide + "テンプレートを読めませんでした\r\r/t/a.xlsx" + ok},
      {{{"begin-page", Result::kNoPageSheet}, {"set", Result::kNoPageSheet}, {"end-page", Result::kNoPageSheet},
        {"output", Result::kNoPageSheet}},
       true, guide + "テンプレートにシート「sheet1」がありません\r\r/t/a.xlsx" + ok},
      {{{"output", Result::kNotWritten}}, true, guide + "保存できませんでした\r\r/out/0001 template.xls" + ok},
      // The desktop's opener fails: the operator learns where the workbook is.
      {{}, false, guide + "ファイルを開けるプログラムがありません\r\r/out/0001 template.xls" + ok},
      {{{"set", Result::kNoCell}}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    desktop_.GetTranscript().Clear();
    log->answers = c.answers;
    desktop_.SetOpenerFails(!c.opens);
    Output("/t/a.xlsx");
    const std::vector<std::string> expected = c.box.empty() ? std::vector<std::string>{} : std::vector{c.box};
    EXPECT_EQ(Boxes(), expected);
  }
}

// A FIFO or a device (through a link) chosen as the template is not read by the
// workbook layer's own reports: the template's message, and nothing written. In a child
// limited in time and memory, which keeps what it was told in a file.
TEST_F(JiyuuRiTest, ATemplateThatIsNotARegularFileIsNotRead) {
  TemplateReports() = saved_;
  const fs::path folder = files::DataFolder();
  ASSERT_EQ(mkfifo((folder / "fifo.xls").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", folder / "zero.xlsx");
  for (const char* name : {"fifo.xls", "zero.xlsx"}) {
    const std::string path = (folder / name).string();
    const test_support::ChildEnd end = test_support::RunLimited(test_support::AddressSpaceMiB(256), 20, [&] {
      Output(path);
      std::ofstream(folder / "told.txt") << Boxes().back();
      return !fs::exists(folder / "自由レイアウト" / (std::string("0001 ") + name));
    });
    ASSERT_TRUE(end.passed) << name << ": " << end.how;
    std::ifstream told(folder / "told.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(told), {}),
              "ご案内 | テンプレートを読めませんでした\r\r" + path + " | ok | ok | ok");
  }
}

class QuilmarOutputTest : public FreeLayoutTest {
 protected:
  void SetUp() override { StartIn(Edition::Quilmar); }
};

// quilmar has no output window: its main window runs the command on its own label, in
// the program folder, for .xls templates only.
TEST_F(QuilmarOutputTest, TheMainWindowsCommandTakesXlsOnly) {
  EXPECT_FALSE(Program::Forms().IsRegistered("jiyuuRi"));
  EXPECT_TRUE(Program::Forms().IsRegistered("helpokuri"));
  const services::TemplateOutputCommand& output = services::TemplateOutput();
  ASSERT_TRUE(output);
  for (const char* name : {"/t/a.XLS", "/t/a.xlsx", "/t/a.csv"}) {
    desktop_.QueueFile(name);
    output(*Main().Label1);
    EXPECT_EQ(Main().Label1->Caption(), name);
  }
  desktop_.QueueFile(std::nullopt);
  output(*Main().Label1);
  EXPECT_EQ(Main().Label1->Caption(), "*.xls");

  EXPECT_THAT(kinds, ElementsAre(TemplateKind::kXls));
  ASSERT_EQ(desktop_.requests.size(), 4u);
  EXPECT_EQ(desktop_.requests[0].initialFolder, files::ProgramFolder());
  EXPECT_EQ(desktop_.requests[0].fileName, "*.xls");
  EXPECT_EQ(desktop_.requests[0].filter, "*.xls");
}

}  // namespace
}  // namespace tarvex::freelayout
