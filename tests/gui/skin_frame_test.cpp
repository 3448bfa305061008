// The drawn frame on the real dialog under Wine: the buttons' states driven by the
// cursor and posted mouse messages, closing, minimising, dragging, the hit rectangles'
// one-pixel offset, and the painted title bar and body compared with the skin bitmaps.
#include "skin/win32/skin_frame.h"

#include "tests/gui/gui_fixtures.h"

namespace vantorel::gui_testing {
namespace {

// The frame's five flags, each 0 or 1.
struct Flags {
  std::uint32_t closeHover, closePressed, minimizeHover, minimizePressed, dragging;
};

// Wine turns SetCursorPos into a mouse move of its own as well, so one step of a test
// would reach the frame as one move or two, depending on timing. While the filter
// lives, only the moves a test posts (marked in wParam with a bit no key state uses)
// get through; the moves the cursor makes by itself become WM_NULL.
constexpr WPARAM kPostedMove = 0x4000;

class PostedMovesOnly {
 public:
  PostedMovesOnly() : hook_(SetWindowsHookExA(WH_GETMESSAGE, &Filter, nullptr, GetCurrentThreadId())) {}
  ~PostedMovesOnly() {
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  }
  PostedMovesOnly(const PostedMovesOnly&) = delete;
  PostedMovesOnly& operator=(const PostedMovesOnly&) = delete;
  bool active() const { return hook_ != nullptr; }

 private:
  static LRESULT CALLBACK Filter(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE) {
      MSG* message = reinterpret_cast<MSG*>(lParam);
      if (message->message == WM_MOUSEMOVE && (message->wParam & kPostedMove) == 0) message->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  HHOOK hook_;
};

class SkinFrameTest : public DialogTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(filter_.active());
    // Away from where the dialog will be, so no move over it is seen before the test's.
    SetCursorPos(0, 0);
    WriteDatabase(DatabasePath(), {});
    Open();
    PumpPending();
  }

  SkinFrame& frame() { return DialogSkinFrame(); }
  HWND window() { return host().hwnd(); }
  RECT WindowRect() {
    RECT rect{};
    GetWindowRect(window(), &rect);
    return rect;
  }

  // Screen points over the parts of the frame, from the window rectangle as it is now.
  POINT OnClose() { return {WindowRect().right - 21, WindowRect().top + 15}; }
  POINT OnMinimize() { return {WindowRect().right - 43, WindowRect().top + 15}; }
  POINT OnCaption() { return {WindowRect().left + 150, WindowRect().top + 12}; }
  POINT OnBody() { return {WindowRect().left + 6, WindowRect().top + 120}; }

  // Puts the cursor at `at` and posts `message` to the dialog as the mouse would, then
  // lets the dialog handle it and repaint.
  void Mouse(UINT message, POINT at) {
    ASSERT_TRUE(SetCursorPos(at.x, at.y));
    POINT cursor{};
    GetCursorPos(&cursor);
    ASSERT_EQ(cursor.x, at.x);
    ASSERT_EQ(cursor.y, at.y);
    POINT client = at;
    ScreenToClient(window(), &client);
    const WPARAM keys = message == WM_MOUSEMOVE ? kPostedMove : (message == WM_LBUTTONDOWN ? MK_LBUTTON : 0);
    PostMessageA(window(), message, keys, MAKELPARAM(client.x, client.y));
    PumpPending();
    UpdateWindow(window());
  }
  void Move(POINT at) { Mouse(WM_MOUSEMOVE, at); }
  void Down(POINT at) { Mouse(WM_LBUTTONDOWN, at); }
  void Up(POINT at) { Mouse(WM_LBUTTONUP, at); }

  void ExpectFlags(const Flags& want) {
    EXPECT_EQ(frame().flags.closeHover, want.closeHover);
    EXPECT_EQ(frame().flags.closePressed, want.closePressed);
    EXPECT_EQ(frame().flags.minimizeHover, want.minimizeHover);
    EXPECT_EQ(frame().flags.minimizePressed, want.minimizePressed);
    EXPECT_EQ(frame().flags.dragging, want.dragging);
  }
  bool HoldsCapture() { return GetCapture() == window(); }

 private:
  PostedMovesOnly filter_;
};

enum class Event { kMove, kDown, kUp };
enum class Place { kClose, kMinimize, kCaption, kBody };

struct Step {
  Event event;
  Place place;
  Flags after;
  bool capture;
  std::int32_t closeSprite;  // strip x of the sprite painted last
  std::int32_t minimizeSprite;
};

struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

TEST_F(SkinFrameTest, ButtonStatesFollowTheCursorAndTheButton) {
  const Scenario scenarios[] = {
      {"the cursor enters and leaves the close button",
       {{Event::kMove, Place::kClose, {1, 0, 0, 0, 0}, true, 22, 66},
        {Event::kMove, Place::kBody, {0, 0, 0, 0, 0}, false, 0, 66}}},
      {"press on close, move off, release: no close",
       {{Event::kMove, Place::kClose, {1, 0, 0, 0, 0}, true, 22, 66},
        {Event::kDown, Place::kClose, {1, 1, 0, 0, 0}, true, 44, 66},
        {Event::kMove, Place::kBody, {0, 1, 0, 0, 0}, true, 0, 66},
        {Event::kUp, Place::kBody, {0, 0, 0, 0, 0}, false, 0, 66}}},
      {"press on minimise, move off and back, move off, release: nothing",
       {{Event::kMove, Place::kMinimize, {0, 0, 1, 0, 0}, true, 0, 88},
        {Event::kDown, Place::kMinimize, {0, 0, 1, 1, 0}, true, 0, 110},
        {Event::kMove, Place::kBody, {0, 0, 0, 1, 0}, true, 0, 66},
        {Event::kMove, Place::kMinimize, {0, 0, 1, 1, 0}, true, 0, 110},
        {Event::kMove, Place::kBody, {0, 0, 0, 1, 0}, true, 0, 66},
        {Event::kUp, Place::kBody, {0, 0, 0, 0, 0}, false, 0, 66}}},
      {"close to minimise lights minimise at once; back to close takes a second move",
       {{Event::kMove, Place::kClose, {1, 0, 0, 0, 0}, true, 22, 66},
        {Event::kMove, Place::kMinimize, {0, 0, 1, 0, 0}, true, 0, 88},
        {Event::kMove, Place::kClose, {0, 0, 0, 0, 0}, false, 0, 66},
        {Event::kMove, Place::kClose, {1, 0, 0, 0, 0}, true, 22, 66},
        {Event::kMove, Place::kBody, {0, 0, 0, 0, 0}, false, 0, 66}}},
      {"a press on the body lights close on the way; the release keeps it lit and the capture",
       {{Event::kDown, Place::kBody, {0, 0, 0, 0, 0}, true, 0, 66},
        {Event::kMove, Place::kClose, {1, 0, 0, 0, 0}, true, 22, 66},
        {Event::kUp, Place::kClose, {1, 0, 0, 0, 0}, true, 22, 66},
        {Event::kMove, Place::kBody, {0, 0, 0, 0, 0}, false, 0, 66}}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i + 1));
      const Step& step = scenario.steps[i];
      const POINT at = step.place == Place::kClose      ? OnClose()
                       : step.place == Place::kMinimize ? OnMinimize()
                       : step.place == Place::kCaption  ? OnCaption()
                                                        : OnBody();
      if (step.event == Event::kMove) Move(at);
      if (step.event == Event::kDown) Down(at);
      if (step.event == Event::kUp) Up(at);
      ExpectFlags(step.after);
      EXPECT_EQ(HoldsCapture(), step.capture);
      EXPECT_EQ(frame().paintedCloseSprite, step.closeSprite);
      EXPECT_EQ(frame().paintedMinimizeSprite, step.minimizeSprite);
    }
    ASSERT_TRUE(IsWindowVisible(window()));
  }
}

TEST_F(SkinFrameTest, CloseButtonPressedMovedOffAndBackClosesTheDialog) {
  Move(OnClose());
  Down(OnClose());
  Move(OnBody());
  EXPECT_TRUE(IsWindowVisible(window()));
  Move(OnClose());
  Up(OnClose());
  EXPECT_TRUE(PumpUntil([this] { return !IsWindowVisible(window()); }, 10000));
  EXPECT_TRUE(catcher_.boxes().empty());
}

TEST_F(SkinFrameTest, MinimiseButtonMinimisesAndIsNormalWhenRestored) {
  Move(OnMinimize());
  Down(OnMinimize());
  EXPECT_EQ(frame().paintedMinimizeSprite, 110);
  Up(OnMinimize());
  EXPECT_TRUE(PumpUntil([this] { return IsIconic(window()) != FALSE; }, 10000));
  ExpectFlags({0, 0, 0, 0, 0});

  ShowWindow(window(), SW_RESTORE);
  PumpUntil([this] { return IsIconic(window()) == FALSE; }, 10000);
  RedrawWindow(window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(frame().paintedMinimizeSprite, 66);
  Move(OnMinimize());
  EXPECT_EQ(frame().flags.minimizeHover, 1u);
  EXPECT_EQ(frame().paintedMinimizeSprite, 88);
}

TEST_F(SkinFrameTest, DraggingTheCaptionMovesTheWindowWithTheCursor) {
  const RECT start = WindowRect();
  const POINT grip = OnCaption();
  Down(grip);
  EXPECT_EQ(frame().flags.dragging, 1u);
  EXPECT_TRUE(HoldsCapture());
  const POINT offsets[] = {{40, 25}, {40, 25}, {-15, 60}, {3, -7}};
  for (const POINT& offset : offsets) {
    SCOPED_TRACE(std::to_string(offset.x) + ", " + std::to_string(offset.y));
    Move({grip.x + offset.x, grip.y + offset.y});
    const RECT now = WindowRect();
    EXPECT_EQ(now.left, start.left + offset.x);
    EXPECT_EQ(now.top, start.top + offset.y);
    EXPECT_EQ(now.right - now.left, start.right - start.left);
    EXPECT_EQ(now.bottom - now.top, start.bottom - start.top);
  }
  // Over a button during the drag: the window moves, the button does not light.
  const RECT before = WindowRect();
  const POINT overClose = {before.right - 21, before.top + 15};
  Move(overClose);
  EXPECT_EQ(frame().flags.closeHover, 0u);
  Up(overClose);
  EXPECT_EQ(frame().flags.dragging, 0u);
  EXPECT_FALSE(HoldsCapture());
  const RECT end = WindowRect();
  Move({overClose.x + 30, overClose.y + 30});
  EXPECT_EQ(WindowRect().left, end.left);
  EXPECT_EQ(WindowRect().top, end.top);
}

TEST_F(SkinFrameTest, PressBelowTheTitleBarHoldsTheCaptureWithoutDragging) {
  const RECT start = WindowRect();
  Down(OnBody());
  EXPECT_TRUE(HoldsCapture());
  EXPECT_EQ(frame().flags.dragging, 0u);
  Move({OnBody().x + 25, OnBody().y + 30});
  EXPECT_EQ(WindowRect().left, start.left);
  EXPECT_EQ(WindowRect().top, start.top);
  Up(OnBody());
  EXPECT_FALSE(HoldsCapture());
}

// The hit rectangles come from the window rectangle, which includes the border: the
// border row above the client area lights a button, the drawn bottom row does not.
TEST_F(SkinFrameTest, HitRectanglesLieOnePixelOffTheDrawnButtons) {
  RECT client{};
  GetClientRect(window(), &client);
  const LONG w = client.right;
  POINT origin{0, 0};
  ClientToScreen(window(), &origin);
  const RECT outer = WindowRect();
  ASSERT_EQ(origin.x, outer.left + 1);
  ASSERT_EQ(origin.y, outer.top + 1);
  struct Case {
    const char* name;
    POINT screen;
    std::uint32_t closeHover;
    std::uint32_t minimizeHover;
  };
  const Case cases[] = {
      {"close, client row 29", {origin.x + w - 20, origin.y + 29}, 0, 0},
      {"close, border row above the client", {origin.x + w - 20, outer.top}, 1, 0},
      {"close, client row 28", {origin.x + w - 20, origin.y + 28}, 1, 0},
      {"one column right of the drawn close button", {origin.x + w - 10, origin.y + 5}, 1, 0},
      {"the drawn close button's first column", {origin.x + w - 32, origin.y + 5}, 0, 1},
      {"minimise, client row 29", {origin.x + w - 40, origin.y + 29}, 0, 0},
      {"minimise, client row 0", {origin.x + w - 40, origin.y}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Move(OnBody());
    Move(c.screen);
    EXPECT_EQ(frame().flags.closeHover, c.closeHover);
    EXPECT_EQ(frame().flags.minimizeHover, c.minimizeHover);
  }
}

// A W x H top-down 32-bit picture, read back or drawn into.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
};

BITMAPINFO TopDown32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

Picture Read(HBITMAP bitmap) {
  BITMAP shape{};
  GetObjectA(bitmap, sizeof shape, &shape);
  Picture picture{shape.bmWidth, shape.bmHeight, {}};
  picture.pixels.resize(static_cast<std::size_t>(shape.bmWidth) * shape.bmHeight);
  BITMAPINFO info = TopDown32(shape.bmWidth, shape.bmHeight);
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, shape.bmHeight, picture.pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return picture;
}

// Runs PaintFrame into a 32-bit section of the client's size and returns what it drew.
Picture PaintedFrame(HWND dialog) {
  RECT client{};
  GetClientRect(dialog, &client);
  BITMAPINFO info = TopDown32(client.right, client.bottom);
  void* bits = nullptr;
  HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, target);
  DialogSkinFrame().PaintFrame(dialog, dc);
  GdiFlush();
  Picture picture{client.right, client.bottom, {}};
  const auto* words = static_cast<const std::uint32_t*>(bits);
  picture.pixels.assign(words, words + static_cast<std::size_t>(client.right) * client.bottom);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(target);
  return picture;
}

int Brightness(std::uint32_t rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF); }

// Checks the painted frame of a W x H client: every title-bar pixel against the piece
// of the strip or the title tile that must show there (later copies over earlier ones,
// the fill only right of the caption), the body against the background tile as tiled
// from the client's corner, and the two bevels' light and dark sides.
void ExpectFrame(const Picture& painted, const Picture& strip, const Picture& title, const Picture& texture,
                 int closeSprite, int minimizeSprite) {
  const int w = painted.width;
  const int h = painted.height;
  int wrong = 0;
  auto expect = [&](int x, int y, std::uint32_t want, const char* piece) {
    const std::uint32_t got = painted.At(x, y);
    if (got != want && wrong++ < 5)
      ADD_FAILURE() << piece << " at (" << x << ", " << y << "): " << got << " not " << want;
  };
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < w; ++x) {
      if (w - 54 > 295 && x >= 295 && x < w - 54) {
        expect(x, y, title.At(x % 10, y), "title fill");
      } else if (x >= w - 54 && x < w - 32) {
        expect(x, y, strip.At(minimizeSprite + x - (w - 54), y), "minimise button");
      } else if (x >= w - 32 && x < w - 10) {
        expect(x, y, strip.At(closeSprite + x - (w - 32), y), "close button");
      } else if (x >= w - 10) {
        expect(x, y, strip.At(427 + x - (w - 10), y), "right cap");
      } else if (x >= 10 && x < 295) {
        expect(x, y, strip.At(142 + x - 10, y), "caption");
      } else if (x < 10) {
        expect(x, y, strip.At(132 + x, y), "left cap");
      }
    }
  }
  for (int y = 32; y < h - 2; ++y)
    for (int x = 2; x < w - 2; ++x) expect(x, y, texture.At(x % 64, y % 30), "body");
  EXPECT_EQ(wrong, 0);
  // Raised outside: light top and left, dark bottom and right; sunken inside: the reverse.
  const int mid = w / 2;
  const int row = (30 + h) / 2;
  EXPECT_GT(Brightness(painted.At(mid, 30)), Brightness(painted.At(mid, h - 1)));
  EXPECT_GT(Brightness(painted.At(0, row)), Brightness(painted.At(w - 1, row)));
  EXPECT_LT(Brightness(painted.At(mid, 31)), Brightness(painted.At(mid, h - 2)));
  EXPECT_LT(Brightness(painted.At(1, row)), Brightness(painted.At(w - 2, row)));
}

TEST_F(SkinFrameTest, PaintsTheTitleBarAndTheTexturedBody) {
  ASSERT_NE(frame().skinStrip, nullptr);
  ASSERT_NE(frame().backgroundTile, nullptr);
  ASSERT_NE(frame().titleTile, nullptr);
  ASSERT_NE(frame().titleBrush, nullptr);
  ASSERT_NE(frame().backgroundBrush, nullptr);
  const Picture strip = Read(frame().skinStrip);
  const Picture title = Read(frame().titleTile);
  const Picture texture = Read(frame().backgroundTile);
  ASSERT_EQ(strip.width, 437);
  ASSERT_EQ(title.width, 10);
  ASSERT_EQ(texture.width, 64);

  RECT client{};
  GetClientRect(window(), &client);
  const int dialogWidth = client.right;
  const int height = client.bottom;
  struct Case {
    int width;  // client width
    Flags flags;
    int closeSprite;
    int minimizeSprite;
  };
  const Case cases[] = {
      {dialogWidth, {0, 0, 0, 0, 0}, 0, 66},
      {dialogWidth, {1, 1, 0, 0, 0}, 44, 66},
      {dialogWidth, {0, 1, 1, 0, 0}, 0, 88},  // a pressed flag alone shows normal
      {dialogWidth, {0, 0, 1, 1, 0}, 0, 110},
      {351, {1, 0, 0, 0, 0}, 22, 66},  // two columns of fill
      {349, {0, 0, 0, 0, 0}, 0, 66},   // no fill: the minimise button meets the caption
      {320, {0, 0, 0, 0, 0}, 0, 66},   // no fill: it would reach back over the buttons
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width) + ", close " + std::to_string(c.closeSprite) + ", minimise " +
                 std::to_string(c.minimizeSprite));
    SetWindowPos(window(), nullptr, 0, 0, c.width + 2, height + 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT now{};
    GetClientRect(window(), &now);
    ASSERT_EQ(now.right, c.width);
    frame().flags = FrameFlags{c.flags.closeHover, c.flags.closePressed, c.flags.minimizeHover,
                               c.flags.minimizePressed, 0, {}};
    const Picture painted = PaintedFrame(window());
    ExpectFrame(painted, strip, title, texture, c.closeSprite, c.minimizeSprite);
    EXPECT_EQ(frame().paintedCloseSprite, c.closeSprite);
    EXPECT_EQ(frame().paintedMinimizeSprite, c.minimizeSprite);
  }
  frame().flags = FrameFlags{};
}

}  // namespace
}  // namespace vantorel::gui_testing
