// Small fixtures of the GUI tests: a database file written through the store, a file
// with chosen values at chosen offsets, and a fixture class that opens the dialog over
// a scratch directory. Header-only; the test thread only.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp1251.h"
#include "resources/resource_ids.h"
#include "store/constant_store.h"
#include "tests/gui/gui_harness.h"
#include "tests/test_support.h"
#include "ui/message_table.h"

namespace vantorel::gui_testing {

struct BlockSpec {
  std::string description;
  std::vector<std::uint32_t> values;
};
struct GroupSpec {
  std::string name;
  std::vector<BlockSpec> blocks;
};

// Writes a database holding `groups` in this order; fails the test if it cannot.
inline void WriteDatabase(const std::string& path, const std::vector<GroupSpec>& groups) {
  ConstantStore store;
  for (const GroupSpec& group : groups) {
    const int g = store.AppendGroup(group.name);
    ASSERT_GE(g, 0);
    for (const BlockSpec& block : group.blocks) {
      const int d = store.FindOrAppendDescription(block.description);
      ASSERT_GE(d, 0);
      for (std::uint32_t value : block.values)
        ASSERT_TRUE(store.AddValue(value, static_cast<std::uint16_t>(g), static_cast<std::uint16_t>(d)));
    }
  }
  store.SortValues();
  ASSERT_EQ(store.Save(path.c_str()), kStatusOk);
}

// `size` zero bytes with each value written little-endian at its offset.
inline testing::Bytes FileWithValues(std::size_t size,
                                     const std::vector<std::pair<std::uint32_t, std::uint32_t>>& offsetValues) {
  testing::Bytes bytes(size, 0);
  for (const auto& [offset, value] : offsetValues)
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
  return bytes;
}

inline std::string Message(int n) { return Messages()[n]; }

// A text written in UTF-8 in the test, as the code page 1251 bytes the program uses.
inline std::string Cp1251(const char* utf8) {
  std::string out;
  std::size_t bad = 0;
  EXPECT_TRUE(Utf8ToCp1251(utf8, out, bad)) << utf8;
  return out;
}

// Expectations on one control: shown, and (when checked) enabled.
struct ControlState {
  int id;
  bool shown;
  int enabled = -1;  // 1 enabled, 0 disabled, -1 not checked
};

inline void ExpectControls(const DialogHost& host, const std::vector<ControlState>& states) {
  for (const ControlState& state : states) {
    SCOPED_TRACE("control " + std::to_string(state.id));
    EXPECT_EQ(host.Visible(state.id), state.shown);
    if (state.enabled >= 0) {
      EXPECT_EQ(host.Enabled(state.id), state.enabled == 1);
    }
  }
}

// Opens the dialog over a scratch directory holding the database "vantorel.mvt";
// each test writes the database (or leaves it missing) and sets scanPath first.
class DialogTest : public ::testing::Test {
 protected:
  std::string DatabasePath() const { return dir_.Path("vantorel.mvt"); }
  std::string ScratchPath(const std::string& name) const { return dir_.Path(name); }

  // Opens the dialog (closing one opened before) with the given first argument
  // (empty: none); `prepare` may change the context further before the dialog opens.
  void Open(const std::string& argument = "", const std::function<void(AppContext&)>& prepare = {}) {
    host_.reset();
    host_ = std::make_unique<DialogHost>();
    ASSERT_TRUE(CopyPath(DatabasePath(), host_->context().databasePath));
    ASSERT_TRUE(CopyPath(argument, host_->context().scanPath));
    if (prepare) prepare(host_->context());
    ASSERT_TRUE(host_->Open());
  }
  void TearDown() override { host_.reset(); }

  DialogHost& host() { return *host_; }
  const DialogHost& host() const { return *host_; }
  MainDialog& dialog() { return host_->dialog(); }
  AppContext& context() { return host_->context(); }

  // Types a path into the path edit and presses Scan; waits for the summary.
  void ScanFile(const std::string& path) {
    SetWindowTextA(host().Control(IDC_PATH_EDIT), path.c_str());
    host().Press(IDC_SCAN);
    ASSERT_TRUE(host().WaitForScanEnd());
  }

  BoxCatcher catcher_;

 private:
  static bool CopyPath(const std::string& path, char (&field)[kPathField]) {
    if (path.size() >= kPathField) return false;
    path.copy(field, path.size());
    field[path.size()] = '\0';
    return true;
  }

  testing::TempDir dir_;
  std::unique_ptr<DialogHost> host_;
};

}  // namespace vantorel::gui_testing
