#include "foundation/basalt/basaltstrings.h"

#include <gtest/gtest.h>

#include "foundation/basalt/basaltmsgbox.h"
#include "foundation/system/sysinfo.h"
#include "foundation/core/userservices.h"

namespace tessera {

using namespace tessera;

TEST(BasaltStrings, CharacterListFunctions) {
  EXPECT_EQ(IndexOfAnyChar("a.b:c", ":."), 2);
  EXPECT_EQ(LastIndexOfAnyChar("a.b:c", ":."), 4);
  EXPECT_EQ(IndexOfAnyChar("abc", std::string_view("\0", 1)), 0);
  std::string rest, head;
  SplitAtAnyChar("abc", ",", rest, head);
  EXPECT_EQ(head, "abc");
  EXPECT_EQ(rest, "");
  SplitAtAnyChar("a,b,c", ",", rest, head);
  EXPECT_EQ(head, "a");
  EXPECT_EQ(rest, "b,c");
  EXPECT_EQ(ExtractTrailingChars("Klasse 10ab", "ab"), "ab");
  EXPECT_EQ(ExtractTrailingChars("Klasse 10ab", "xyz"), "");
  EXPECT_EQ(TrimChars("[Bold]", "[()]"), "Bold");
  EXPECT_EQ(DeletedCopy("abcdef", 2, 3), "aef");
  EXPECT_EQ(DeletedCopy("abc", 5, 1), "abc");
  EXPECT_EQ(RemoveChars("a-b_c", "-_"), "abc");
  EXPECT_EQ(JoinNonEmpty("a", "", "/"), "a");
  EXPECT_EQ(DefaultIfEmpty("", "leer"), "leer");
}

TEST(BasaltStrings, FontTexts) {
  EXPECT_EQ(FontStylesToText(fsBold | fsUnderline), "[Bold,Underline]");
  EXPECT_EQ(FontStylesToText(0), "[]");
  EXPECT_EQ(TextToFontStyles("(bold; ITALIC)"), fsBold | fsItalic);
  EXPECT_EQ(TextToFontStyles("[Bold,,Italic]"), unsigned(fsBold)) << "an empty part ends the scan";
  EXPECT_EQ(FontToText({"Arial", 10, 0, 0}), "Arial, 10, $0, []");
  const FontDescription fonts[] = {{"Times New Roman", 12, 0xFF0000, fsBold | fsStrikeOut},
                                   {"Arial", 8, 0xFF000008, fsItalic | fsUnderline}};
  for (const auto& f : fonts) {
    FontDescription back = TextToFont(FontToText(f), {});
    EXPECT_EQ(back.Name, f.Name);
    EXPECT_EQ(back.Size, f.Size);
    EXPECT_EQ(back.Color, f.Color);
    EXPECT_EQ(back.Style, f.Style);
  }
  FontDescription kept = TextToFont("Tahoma, groß, ", {"Arial", 9, 255, fsBold});
  EXPECT_EQ(kept.Name, "Tahoma");
  EXPECT_EQ(kept.Size, 9);
  EXPECT_EQ(kept.Color, 255u);
  EXPECT_EQ(kept.Style, unsigned(fsBold));
}

TEST(BasaltStrings, CompareVersion) {
  struct Case { const char* a; const char* b; int sign; };
  const Case cases[] = {
      {"5.0.1.29", "5.0.1.34", -1}, {"5.1", "5.0.9.9", 1}, {"5.0", "5.0.0.0", 0},
      {"5.0.1.29", "5.0.1.29", 0},  {"5.0.2", "5.0.10", -1}, {"x.1", "0.1", 0},
      {"5.0.0.0.9", "5.0.0.0.1", 0}, {"", "0", 0},           {"10", "9", 1},
  };
  for (const auto& c : cases) {
    int r = CompareVersion(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(BasaltStrings, WaitCursorIsASingleton) {
  TBasaltWaitCursor& first = WaitCursor();
  EXPECT_EQ(TBasaltWaitCursor::Instance(), &first);
  try {
    TBasaltWaitCursor second;
    FAIL();
  } catch (const EBasaltSingletonError& e) {
    EXPECT_EQ(e.Message(), "Eine zweite Instanz der Klasse \"TBasaltWaitCursor\" ist nicht erlaubt.");
  }
  EXPECT_EQ(TBasaltWaitCursor::Instance(), &first);
}

TEST(BasaltStrings, WaitCursorSharesTheToolboxNesting) {
  ScriptedUserServices ui;
  auto* previous = InstallUserServices(&ui);
  WaitCursor().BeginWait();
  BeginWaitCursor();
  WaitCursor().EndWait();
  EXPECT_TRUE(ui.busy());
  EndWaitCursor();
  EXPECT_FALSE(ui.busy());
  WaitCursor().EndWait();
  EXPECT_EQ(WaitCursor().Level(), 0);
  InstallUserServices(previous);
}

TEST(BasaltMsgBox, QuestionsAndInfoGoThroughTheUserServices) {
  ScriptedUserServices ui;
  auto* previous = InstallUserServices(&ui);
  ui.AnswerButton(idNo);
  ui.AnswerButton(idCancel);
  EXPECT_EQ(AskQuestion("Update", "Jetzt installieren?", false), mbrNo);
  EXPECT_EQ(AskQuestion("Update", "Jetzt installieren?", true), mbrCancel);
  ShowInfoMessage("Update", "Die Version ist aktuell.");
  TBasaltMsgBox box;
  box.MsgText = {"Zeile 1", "Zeile 2"};
  box.HelpButton = true;
  ui.AnswerButton(99);
  EXPECT_EQ(box.Execute(), mbrCancel) << "an unknown answer counts as Cancel";
  InstallUserServices(previous);
  auto boxes = ui.MessageBoxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].buttons, mbbYesNo);
  EXPECT_EQ(boxes[1].buttons, mbbYesNoCancel);
  EXPECT_EQ(boxes[2].icon, mbiInformation);
  EXPECT_EQ(boxes[3].text, "Zeile 1\nZeile 2");
  EXPECT_EQ(boxes[3].caption, "Fehler");
  EXPECT_EQ(boxes[3].options & mboSupportHelp, unsigned(mboSupportHelp));
}

TEST(SystemInfo, ReadsLinuxAsLinux) {
  TBasaltSystemInfo info = SystemInfo();
  info.Fill("6.1.0-18-amd64", "x86_64", "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(info.VersionText(), "6.1.0 (18-amd64)");
  EXPECT_EQ(info.ProcessorKindName(), std::string("64-Bit"));
  EXPECT_EQ(info.OSKind, 0);
  EXPECT_EQ(info.OSKindName(), std::string("Unbekannt"));
  EXPECT_EQ(info.Edition, "");
  EXPECT_EQ(info.ProductName, "Debian GNU/Linux 12 (bookworm)");
  info.Fill("5.15", "i686", "x");
  EXPECT_EQ(info.VersionText(), "5.15.0");
  EXPECT_EQ(info.ProcessorKind, 1);
  info.Fill("", "sparc", "x");
  EXPECT_EQ(info.ProcessorKind, 0);

  const auto& live = SystemInfo();
  EXPECT_GT(live.PhysicalMemory, 0u);
  EXPECT_GT(live.ProcessorCount, 0u);
  EXPECT_FALSE(live.ProductName.empty());
  EXPECT_NE(TBasaltSystemInfo::GetApplicationFileName().find("test_foundation"), std::string::npos);
  std::string serial = TBasaltSystemInfo::GetVolumeSerialText("/");
  ASSERT_EQ(serial.size(), 9u);
  EXPECT_EQ(serial[4], '-');
  EXPECT_EQ(TBasaltSystemInfo::GetVolumeSerialText("/gibt/es/nicht"), "");
}

TEST(SystemInfo, SocketErrorTexts) {
  EXPECT_EQ(SocketErrorText(10061), "Connection refused");
  EXPECT_EQ(SocketErrorText(12345), "Other WinSock error (12345)");
  EXPECT_EQ(SocketErrorText(0), "");
  EXPECT_EQ(SocketLibrary().HighVersion, 0x0202);
}

}  // namespace tessera
