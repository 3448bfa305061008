#include "skin/win32/skin_frame.h"

#include "resources/resource_ids.h"
#include "skin/frame_layout.h"
#include "skin/win32/gdi_scope.h"

namespace vantorel {
namespace {

RECT ToRect(const FrameRect& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }
FrameRect ToFrameRect(const RECT& rect) { return FrameRect{rect.left, rect.top, rect.right, rect.bottom}; }

void FillIfAny(HDC dc, const FrameRect& rect, HBRUSH brush) {
  if (brush == nullptr || IsEmpty(rect)) return;
  const RECT area = ToRect(rect);
  FillRect(dc, &area, brush);
}

void EdgeIfAny(HDC dc, const FrameRect& rect, UINT edge) {
  if (IsEmpty(rect)) return;
  RECT area = ToRect(rect);
  DrawEdge(dc, &area, edge, BF_RECT);
}

}  // namespace

SkinFrame& DialogSkinFrame() {
  static SkinFrame frame;
  return frame;
}

void SkinFrame::SetUpSkin(HINSTANCE instance, HWND dialog) noexcept {
  GifDecoder decoder;
  if (skinStrip == nullptr) skinStrip = LoadSkinBitmap(decoder, instance, dialog, SKIN_STRIP_NAME);
  if (backgroundTile == nullptr) backgroundTile = LoadSkinBitmap(decoder, instance, dialog, SKIN_BACKGROUND_NAME);
  if (titleTile == nullptr) titleTile = LoadSkinBitmap(decoder, instance, dialog, SKIN_TITLE_NAME);
  if (titleBrush == nullptr && titleTile != nullptr) titleBrush = CreatePatternBrush(titleTile);
  if (backgroundBrush == nullptr && backgroundTile != nullptr)
    backgroundBrush = CreatePatternBrush(backgroundTile);
  // A dialog closed by its close button leaves closeHover set; the next one must not
  // start lit.
  flags = FrameFlags{};
  paintedCloseSprite = -1;
  paintedMinimizeSprite = -1;
}

void SkinFrame::PaintFrame(HWND dialog, HDC dc) noexcept {
  RECT client{};
  if (!GetClientRect(dialog, &client) || client.right <= 0 || client.bottom <= 0) return;
  const std::int32_t width = client.right;
  const std::int32_t height = client.bottom;
  const FramePaintPlan plan = PlanFramePaint(width, height, CloseSpriteX(flags.closeHover, flags.closePressed),
                                             MinimizeSpriteX(flags.minimizeHover, flags.minimizePressed));

  // Declared in this order so that they go in the reverse one: the strip is deselected
  // and its context deleted, then the canvas is deselected, deleted, and its context.
  MemoryDc offscreen(dc);
  OwnedBitmap canvas(offscreen.get() != nullptr ? CreateCompatibleBitmap(dc, width, height) : nullptr);
  SelectedBitmap canvasSelected(offscreen.get(), canvas.get());
  if (!canvasSelected.ok()) {
    // No memory for the off-screen copy: a plain face beats the stale pixels a
    // background reported as erased would otherwise show.
    FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
    return;
  }
  MemoryDc source(dc);
  SelectedBitmap stripSelected(source.get(), skinStrip);

  HDC canvasDc = offscreen.get();
  if (stripSelected.ok()) {
    for (const StripCopy& copy : plan.copies)
      BitBlt(canvasDc, copy.destX, 0, copy.width, kTitleHeight, source.get(), copy.sourceX, 0, SRCCOPY);
  }
  if (plan.hasTitleFill) FillIfAny(canvasDc, plan.titleFill, titleBrush);
  EdgeIfAny(canvasDc, plan.raisedOuterEdge, BDR_RAISEDOUTER);
  EdgeIfAny(canvasDc, plan.sunkenInnerEdge, BDR_SUNKENINNER);
  FillIfAny(canvasDc, plan.body, backgroundBrush);
  BitBlt(dc, 0, 0, width, height, canvasDc, 0, 0, SRCCOPY);

  paintedCloseSprite = plan.copies[FramePaintPlan::kClose].sourceX;
  paintedMinimizeSprite = plan.copies[FramePaintPlan::kMinimize].sourceX;
}

void SkinFrame::OnMouseMove(HWND dialog) noexcept {
  RECT window{};
  POINT cursor{};
  if (!GetWindowRect(dialog, &window) || !GetCursorPos(&cursor)) return;
  Carry(dialog, FrameMouseMove(flags, ToFrameRect(window), FramePoint{cursor.x, cursor.y}));
}

void SkinFrame::OnLeftButtonDown(HWND dialog) noexcept {
  RECT window{};
  POINT cursor{};
  if (!GetWindowRect(dialog, &window) || !GetCursorPos(&cursor)) return;
  Carry(dialog, FrameLeftButtonDown(flags, ToFrameRect(window), FramePoint{cursor.x, cursor.y}));
}

void SkinFrame::OnLeftButtonUp(HWND dialog) noexcept { Carry(dialog, FrameLeftButtonUp(flags)); }

// The flags are already final here: WM_CLOSE and the minimise send messages of their
// own before they return, and whatever those paint must show the new state.
void SkinFrame::Carry(HWND dialog, const FrameActions& actions) noexcept {
  for (FrameAction action : actions.steps()) {
    switch (action) {
      case FrameAction::kSetCapture:
        SetCapture(dialog);
        break;
      case FrameAction::kReleaseCapture:
        ReleaseCapture();
        break;
      case FrameAction::kInvalidateTitle: {
        RECT client{};
        GetClientRect(dialog, &client);
        const RECT band = ToRect(TitleBand(client.right));
        InvalidateRect(dialog, &band, TRUE);
        break;
      }
      case FrameAction::kMoveWindow:
        MoveWindow(dialog, actions.moveLeft, actions.moveTop, actions.moveWidth, actions.moveHeight, TRUE);
        break;
      case FrameAction::kSendClose:
        SendMessageA(dialog, WM_CLOSE, 0, 0);
        break;
      case FrameAction::kMinimize:
        ShowWindow(dialog, SW_MINIMIZE);
        break;
    }
  }
}

}  // namespace vantorel
