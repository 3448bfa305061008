// Add-group mode of the real dialog: a definition with an error (status text, caret),
// a valid commit (box, database file, combo next time), a taken name, a failed save,
// a commit while a scan runs, and a group chosen in the combo.
#include "tests/gui/gui_fixtures.h"

#include "definitions/definition_parser.h"
#include "definitions/group_listing.h"
#include "ui/win32/dialog_texts.h"

namespace vantorel::gui_testing {
namespace {

// Alpha gets index 0 and Beta index 1, so a group added later is expected at 2. Both use the
// description "second", while no value is shared.
const std::vector<GroupSpec> kGroups = {
    {"Alpha", {{"first", {0xA0000001, 0xA0000002}}, {"second", {0xA0000003}}}},
    {"Beta", {{"second", {0xB0000001}}}},
};

// None of its values occurs in kGroups, and its name is free until the first commit.
const std::string kNewGroup = "name=\"Fresh\"\r\n\"one\"={0xF0000001, 0xF0000002}\r\ninit={0xF0000003}\r\n";

std::vector<std::string> ComboItems(const DialogHost& host) {
  HWND combo = host.Control(IDC_GROUP_COMBO);
  std::vector<std::string> items;
  const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    // CB_GETLBTEXT takes no buffer size, so group names used in these tests must fit 255
    // characters and the terminator.
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

// Equal ends mean a plain caret with nothing selected.
struct Selection {
  DWORD start = 0, end = 0;
};
Selection CaretOf(const DialogHost& host) {
  Selection selection;
  // The positions are fetched through pointers because the message's return value holds only 16
  // bits for each.
  SendMessageA(host.Control(IDC_DEFINITION_EDIT), EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
               reinterpret_cast<LPARAM>(&selection.end));
  return selection;
}

class AddGroup : public DialogTest {
 protected:
  // Writes the database but does not open the dialog, so a test can still replace the file or the
  // path before start-up reads it.
  void SetUp() override { WriteDatabase(DatabasePath(), kGroups); }
  // Needs the dialog in add-group mode already: the button's first press only enters the mode and
  // empties the editor, and a press within the mode commits.
  void Commit(const std::string& text) {
    host().SetEditorText(text);
    host().Press(IDC_ADD_GROUP);
    PumpPending();
  }
};

TEST_F(AddGroup, EnteringTheModeListsTheGroupsAndEmptiesTheEditor) {
  Open();
  host().Press(IDC_ADD_GROUP);
  EXPECT_EQ(ComboItems(host()), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(host().Text(IDC_DEFINITION_EDIT), "");
  EXPECT_EQ(host().Text(IDC_STATUS_FIELD), "");
}

TEST_F(AddGroup, AnErrorIsNamedAndTheCaretPutOnIt) {
  std::string farDown;
  // These comment lines are valid text, so the parser passes over them and the error lands on a
  // line that has to be scrolled into view.
  for (int i = 0; i < 80; ++i) farDown += "// line " + std::to_string(i) + "\r\n";
  farDown += "name=\"Far\"\r\n\"d\"={0x1 0x2 zz}\r\n";
  struct Case {
    const char* name;
    std::string text;
    std::size_t mustFollow;  // the error lies after this offset
    bool scrolled;           // the caret's line is far below the first screenful
  };
  const std::string thirdLine = "name=\"G\"\r\n\"d\"={0x1, 0x2,\r\n  0x3 0xG}\r\n";
  const Case cases[] = {
      {"error on the third line", thirdLine, thirdLine.find("  0x3"), false},
      {"error eighty lines down", farDown, farDown.find("0x2 zz"), true},
      {"empty editor", "", 0, false},
  };
  Open();
  host().Press(IDC_ADD_GROUP);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The parser's verdict on the same text is what the dialog must show.
    const ParsedDefinition expected = ParseDefinition(c.text);
    ASSERT_NE(expected.code, kStatusOk);
    // Guards the test itself: a parser that reported offset 0 for everything would otherwise agree
    // with a caret that never moved.
    ASSERT_GE(expected.errorOffset, c.mustFollow);
    // Back to the top before each case, or the scrolling left by the eighty-line case would spoil
    // the first-visible-line check of the next one.
    SendMessageA(host().Control(IDC_DEFINITION_EDIT), EM_SETSEL, 0, 0);
    SendMessageA(host().Control(IDC_DEFINITION_EDIT), EM_SCROLLCARET, 0, 0);
    Commit(c.text);

    EXPECT_EQ(host().Text(IDC_STATUS_FIELD), Message(expected.code));
    const Selection caret = CaretOf(host());
    EXPECT_EQ(caret.start, expected.errorOffset);
    EXPECT_EQ(caret.end, expected.errorOffset);
    EXPECT_EQ(GetFocus(), host().Control(IDC_DEFINITION_EDIT));
    const LRESULT firstVisible = SendMessageA(host().Control(IDC_DEFINITION_EDIT), EM_GETFIRSTVISIBLELINE, 0, 0);
    if (c.scrolled) {
      // A loose bound, since the exact line depends on how many lines the control shows at once.
      EXPECT_GT(firstVisible, 40);
    } else {
      EXPECT_EQ(firstVisible, 0);
    }
    EXPECT_EQ(host().Text(IDC_DEFINITION_EDIT), c.text);  // the editor keeps the text
    EXPECT_TRUE(catcher_.boxes().empty());
  }
  // Still Alpha and Beta: none of the three failed commits added a group.
  EXPECT_EQ(context().store.groupCount(), 2);
}

TEST_F(AddGroup, AValidDefinitionIsAddedSavedAndListedNextTime) {
  Open();
  const testing::Bytes before = testing::ReadFileBytes(DatabasePath());
  host().Press(IDC_ADD_GROUP);
  Commit(kNewGroup);

  EXPECT_EQ(host().Text(IDC_STATUS_FIELD), Message(kStatusOk));
  EXPECT_EQ(CaretOf(host()).start, 0u);
  ASSERT_EQ(catcher_.boxes().size(), 1u);
  EXPECT_EQ(catcher_.boxes()[0].text, Message(kMsgSaved));
  EXPECT_EQ(catcher_.boxes()[0].caption, Message(kMsgProductName));
  EXPECT_FALSE(catcher_.boxes()[0].hasIcon);
  EXPECT_EQ(catcher_.boxes()[0].owner, host().hwnd());

  // The file was rewritten and holds the group.
  EXPECT_NE(testing::ReadFileBytes(DatabasePath()), before);
  ConstantStore reloaded;
  ASSERT_EQ(reloaded.Load(DatabasePath().c_str()), kStatusOk);
  // Found in a second store read from the file, which shows that the group was saved and not just
  // kept in memory.
  EXPECT_EQ(reloaded.FindGroup("Fresh"), 2);

  // Nothing else moved: same mode, same editor text, the count read at start-up.
  EXPECT_NE(dialog().addGroupMode, 0);
  EXPECT_EQ(host().Text(IDC_DEFINITION_EDIT), kNewGroup);
  EXPECT_EQ(host().Text(IDC_GROUP_COUNT), "2");
  EXPECT_EQ(ComboItems(host()), (std::vector<std::string>{"Alpha", "Beta"}));

  // The combo is filled on entering the mode, so the new group shows up only after leaving with
  // Scan and entering again. The count field stays at 2 even then.
  host().Press(IDC_SCAN);
  host().Press(IDC_ADD_GROUP);
  EXPECT_EQ(ComboItems(host()), (std::vector<std::string>{"Alpha", "Beta", "Fresh"}));
  EXPECT_EQ(host().Text(IDC_DEFINITION_EDIT), "");
  EXPECT_EQ(host().Text(IDC_GROUP_COUNT), "2");
}

TEST_F(AddGroup, ATakenNameIsRefusedAndNothingIsAdded) {
  Open();
  host().Press(IDC_ADD_GROUP);
  Commit(kNewGroup);
  ASSERT_EQ(catcher_.boxes().size(), 1u);
  const testing::Bytes saved = testing::ReadFileBytes(DatabasePath());
  // Drops the box of the first commit, so that the count below covers the second one alone.
  catcher_.Clear();

  Commit(kNewGroup);

  // The status field gives the parser's verdict and the box gives the fate of the commit, so the
  // two differ here.
  EXPECT_EQ(host().Text(IDC_STATUS_FIELD), Message(kStatusOk));  // it parsed
  ASSERT_EQ(catcher_.boxes().size(), 1u);
  EXPECT_EQ(catcher_.boxes()[0].text, Message(kMsgNameTaken));
  EXPECT_EQ(catcher_.boxes()[0].caption, Message(kMsgErrorCaption));
  EXPECT_TRUE(catcher_.boxes()[0].hasIcon);
  EXPECT_EQ(context().store.groupCount(), 3);
  EXPECT_EQ(testing::ReadFileBytes(DatabasePath()), saved);
}

TEST_F(AddGroup, AFailedSaveIsReportedAndTheGroupStaysForThisRun) {
  // A database path in a folder that does not exist: the load at start-up fails, and so
  // does every save.
  Open("", [&](AppContext& context) {
    const std::string path = ScratchPath("no-such-folder\\vantorel.mvt");
    path.copy(context.databasePath, path.size());
    // std::string::copy writes no terminator, so it is added by hand.
    context.databasePath[path.size()] = '\0';
  });
  ASSERT_EQ(catcher_.boxes().size(), 1u);
  EXPECT_EQ(catcher_.boxes()[0].text, Message(kStatusCannotLoad));
  catcher_.Clear();
  host().Press(IDC_ADD_GROUP);
  Commit(kNewGroup);

  ASSERT_EQ(catcher_.boxes().size(), 1u);
  EXPECT_EQ(catcher_.boxes()[0].text, Message(kStatusCannotSave));
  EXPECT_EQ(catcher_.boxes()[0].caption, Message(kMsgErrorCaption));
  EXPECT_TRUE(catcher_.boxes()[0].hasIcon);
  host().Press(IDC_SCAN);
  host().Press(IDC_ADD_GROUP);
  // Alpha and Beta were never loaded, so the group kept in memory is the only one listed.
  EXPECT_EQ(ComboItems(host()), (std::vector<std::string>{"Fresh"}));
}

TEST_F(AddGroup, ADamagedDatabaseIsKeptAsideByTheFirstSaveAndNamed) {
  const testing::Bytes damaged = {0xF4, 0x91, 0x6E, 0x2B, 0xFF, 0xFF, 0, 0, 9, 0};
  testing::WriteFileBytes(DatabasePath(), damaged);
  Open();
  ASSERT_EQ(catcher_.boxes().size(), 1u);
  EXPECT_EQ(catcher_.boxes()[0].text, Message(kStatusDamaged));
  catcher_.Clear();
  host().Press(IDC_ADD_GROUP);
  Commit(kNewGroup);

  // The order matters: first the success of the save, then where the previous file went.
  ASSERT_EQ(catcher_.boxes().size(), 2u);
  EXPECT_EQ(catcher_.boxes()[0].text, Message(kMsgSaved));
  EXPECT_EQ(catcher_.boxes()[1].text, std::string(kDatabaseKeptAsText) + DatabasePath() + ".bak");
  EXPECT_EQ(catcher_.boxes()[1].caption, Message(kMsgProductName));
  EXPECT_EQ(testing::ReadFileBytes(DatabasePath() + ".bak"), damaged);
  ConstantStore reloaded;
  ASSERT_EQ(reloaded.Load(DatabasePath().c_str()), kStatusOk);
  // Nothing was taken over from the damaged file, so the new group is the first one.
  EXPECT_EQ(reloaded.groupName(0), "Fresh");
}

TEST_F(AddGroup, ACommitWhileAScanRunsIsRefusedUntouched) {
  const std::string file = ScratchPath("scan.bin");
  testing::WriteFileBytes(file, FileWithValues(4096, {{16, 0xA0000001}}));
  Open();
  const testing::Bytes before = testing::ReadFileBytes(DatabasePath());
  SetWindowTextA(host().Control(IDC_PATH_EDIT), file.c_str());
  host().Press(IDC_SCAN);
  // If the scan had already ended, the press below would commit normally and the refusal would not
  // be tested at all.
  ASSERT_TRUE(dialog().scan.scanning());
  // This press enters the mode, which a running scan does not prevent; only the commit is refused.
  host().Press(IDC_ADD_GROUP);
  host().SetEditorText(kNewGroup);
  host().Press(IDC_ADD_GROUP);  // the refusal's box is caught and closed inside

  ASSERT_EQ(catcher_.boxes().size(), 1u);
  EXPECT_EQ(catcher_.boxes()[0].text, std::string(kCommitDuringScanText));
  EXPECT_EQ(catcher_.boxes()[0].caption, Message(kMsgErrorCaption));
  EXPECT_EQ(host().Text(IDC_STATUS_FIELD), Message(kStatusOk));
  EXPECT_EQ(context().store.groupCount(), 2);
  EXPECT_EQ(testing::ReadFileBytes(DatabasePath()), before);
  EXPECT_EQ(host().Text(IDC_DEFINITION_EDIT), kNewGroup);

  // Once the scan has ended the same press commits.
  ASSERT_TRUE(host().WaitForScanEnd());
  catcher_.Clear();
  // The text is not entered again: the refusal left it in the editor and the mode unchanged.
  host().Press(IDC_ADD_GROUP);
  ASSERT_EQ(catcher_.boxes().size(), 1u);
  EXPECT_EQ(catcher_.boxes()[0].text, Message(kMsgSaved));
  EXPECT_EQ(context().store.FindGroup("Fresh"), 2);
}

TEST_F(AddGroup, ChoosingAGroupShowsItAsDefinitionText) {
  Open();
  host().Press(IDC_ADD_GROUP);
  host().SetEditorText("whatever was typed");
  // Ends on index 0, so the commit after the loop carries the name Alpha.
  for (int g : {1, 0}) {
    SCOPED_TRACE(g);
    host().ChooseComboItem(g);
    const std::string expected = RenderGroupText(context().store, static_cast<std::uint16_t>(g));
    // An index without a group renders as empty text, and an empty editor would then pass as a
    // match.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(host().Text(IDC_DEFINITION_EDIT), expected);
  }
  // The rendered text reads back: committing it again meets the taken name.
  host().Press(IDC_ADD_GROUP);
  PumpPending();
  ASSERT_EQ(catcher_.boxes().size(), 1u);
  // A syntax error would show in the status field without a box, so this box also proves that the
  // rendered text parsed.
  EXPECT_EQ(catcher_.boxes()[0].text, Message(kMsgNameTaken));
}

// An edit control takes about 30,000 characters of typing or pasting by default; a
// definition of a few thousand values is longer, and must go in whole.
TEST_F(AddGroup, APastedDefinitionLongerThanAnEditsDefaultLimitGoesInWhole) {
  Open();
  host().Press(IDC_ADD_GROUP);
  host().SetEditorText("");
  // The text starts with 23 characters and grows by 12 per value: 8,332 rounds bring it to
  // 100,007, and the closing value makes it 100,021.
  std::string text = "name = \"Long\";\r\n\"d\" {\r\n";
  while (text.size() < 100000) text += "0x12345678, ";
  text += "0x12345678 }\r\n";
  // EM_REPLACESEL is bound by the control's text limit as typing is, while setting the whole
  // window text is not and would prove nothing.
  SendMessageA(host().Control(IDC_DEFINITION_EDIT), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
  EXPECT_EQ(host().Text(IDC_DEFINITION_EDIT), text);
}

}  // namespace
}  // namespace vantorel::gui_testing
