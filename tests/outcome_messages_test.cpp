/*
 * Pins down which message number each outcome leads to: BoxFor turns a commit result into a text,
 * a caption and an error flag, and MessageFor turns the answer to a scan start into one number.
 * Both tests walk a table in a loop, and -1 in it means that no message is shown.
 */
#include "ui/outcome_messages.h"

#include <gtest/gtest.h>

#include "ui/message_table.h"

namespace vantorel {
namespace {

TEST(OutcomeMessages, EachCommitResultGetsItsBox) {
  struct Case {
    CommitResult result;
    int text;
    int caption;
    bool error;
  };
  const Case cases[] = {
      {CommitResult::SyntaxError, -1, -1, false},  // the status field shows it
      {CommitResult::NameTaken, kMsgNameTaken, kMsgErrorCaption, true},
      {CommitResult::Saved, kMsgSaved, kMsgProductName, false},
      {CommitResult::NotSaved, kStatusCannotSave, kMsgErrorCaption, true},
      {CommitResult::StoreRefused, kStatusCannotSave, kMsgErrorCaption, true},
      {CommitResult::RefusedWhileScanning, -1, -1, false},  // the caller words it
      {CommitResult::Added, -1, -1, false},                 // no save was asked for
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    // Just the result is set and the other fields keep their defaults, so the box is checked
    // against the result alone.
    CommitOutcome outcome;
    outcome.result = c.result;
    const CommitBox box = BoxFor(outcome);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.error, c.error);
  }
}

TEST(OutcomeMessages, ARefusedScanStartNamesItsMessage) {
  // The numbers are written out rather than named, so renumbering one of these messages makes this
  // test fail.
  const std::pair<ScanStart, int> cases[] = {
      {ScanStart::NoPath, 18}, {ScanStart::CannotOpen, 24}, {ScanStart::TooShort, 25},
      {ScanStart::Ready, -1},  {ScanStart::Busy, -1},
  };
  for (const auto& [start, message] : cases) EXPECT_EQ(MessageFor(start), message) << static_cast<int>(start);
}

}  // namespace
}  // namespace vantorel
