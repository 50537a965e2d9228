// Device contexts on the top-level image, clipping and BitBlt.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "tests/winapi/winapi_support.h"

namespace plat::test {
namespace {

class PaintingTest : public ::testing::Test, public TWinapiFixture {};

std::uint32_t At(const TSurface& s, int x, int y) { return s.Row(y)[x]; }

TEST_F(PaintingTest, AChildDCIsClippedByEveryAncestor) {
  HWND top = Make(0, Bounds(0, 0, 100, 80));
  HWND panel = Make(top, Bounds(10, 10, 40, 30));
  HWND inner = Make(panel, Bounds(30, 20, 30, 30));  // sticks out of the panel
  HDC dc = Ws().GetDC(inner);
  EXPECT_EQ(dc->Origin, Point(40, 30));
  EXPECT_EQ(dc->Clip, Rect(40, 30, 50, 40));
  EXPECT_EQ(dc->Surface, Ws().GetSurface(top));
  ASSERT_TRUE(TWindowSystem::FillSolidRect(dc, Rect(-5, -5, 100, 100), 0x123456));
  const TSurface& s = *Ws().GetSurface(top);
  EXPECT_EQ(At(s, 40, 30), 0x123456u);
  EXPECT_EQ(At(s, 49, 39), 0x123456u);
  EXPECT_EQ(At(s, 50, 39), 0xFFFFFFu);
  EXPECT_EQ(At(s, 49, 40), 0xFFFFFFu);
  Ws().ReleaseDC(inner, dc);
  Ws().ShowWindow(panel, false);
  HDC hidden = Ws().GetDC(inner);
  EXPECT_TRUE(hidden->Clip.IsEmpty());
  Ws().ReleaseDC(inner, hidden);
}

TEST_F(PaintingTest, InvalidationReachesDescendantsAndLaterSiblingsInTheirOwnCoordinates) {
  HWND top = Make(0, Bounds(0, 0, 200, 200));
  HWND a = Make(top, Bounds(10, 10, 100, 100));
  HWND inner = Make(a, Bounds(20, 30, 50, 50));
  HWND deep = Make(inner, Bounds(5, 5, 30, 30));
  HWND above = Make(top, Bounds(50, 50, 100, 100));  // a later sibling of a, over it
  Ws().ProcessMessages();
  const TRect r = Rect(30, 40, 60, 60);  // in a's client coordinates
  Ws().InvalidateRect(a, &r, true);
  TRect u;
  ASSERT_TRUE(Ws().GetUpdateRect(a, u));
  EXPECT_EQ(u, r);
  ASSERT_TRUE(Ws().GetUpdateRect(inner, u));
  EXPECT_EQ(u, Rect(10, 10, 40, 30));
  ASSERT_TRUE(Ws().GetUpdateRect(deep, u));
  EXPECT_EQ(u, Rect(5, 5, 30, 25));
  ASSERT_TRUE(Ws().GetUpdateRect(above, u));
  EXPECT_EQ(u, Rect(0, 0, 20, 20));
  EXPECT_FALSE(Ws().GetUpdateRect(top, u));
  Ws().ProcessMessages();

  // Moved under another parent, a window is placed and clipped by its new ancestors.
  ASSERT_TRUE(Ws().SetParent(inner, above));
  HDC dc = Ws().GetDC(deep);
  EXPECT_EQ(dc->Origin, Point(75, 85));
  EXPECT_EQ(dc->Clip, Rect(75, 85, 105, 115));
  Ws().ReleaseDC(deep, dc);
  Ws().MoveWindow(above, Bounds(150, 150, 100, 100));  // now partly off the top window
  dc = Ws().GetDC(deep);
  EXPECT_EQ(dc->Clip, Rect(175, 185, 200, 200));
  Ws().ReleaseDC(deep, dc);
}

TEST_F(PaintingTest, TwoSmallInvalidationsRepaintTheChildrenUnderTheBoxTheParentPaints) {
  // The parent's update region is one box: two corners invalidated make it
  // paint over the middle, so a child there must paint again after it.
  HWND top = Make(0, Bounds(0, 0, 200, 200));
  HWND panel = Make(top, Bounds(10, 10, 120, 120));
  HWND middle = Make(panel, Bounds(40, 40, 40, 40));
  HWND later = Make(top, Bounds(60, 60, 20, 20));  // a later sibling, over the middle
  Ws().ProcessMessages();
  const TRect corners[2] = {Rect(0, 0, 6, 6), Rect(114, 114, 120, 120)};
  for (const TRect& r : corners) Ws().InvalidateRect(panel, &r, true);
  TRect u;
  ASSERT_TRUE(Ws().GetUpdateRect(panel, u));
  EXPECT_EQ(u, Rect(0, 0, 120, 120));
  ASSERT_TRUE(Ws().GetUpdateRect(middle, u));
  EXPECT_EQ(u, Rect(0, 0, 40, 40));
  ASSERT_TRUE(Ws().GetUpdateRect(later, u));
  EXPECT_EQ(u, Rect(0, 0, 20, 20));
}

// Painting a child now while its parent waits to paint would let the
// parent's later paint cover it: the invalid parent paints first.
TEST_F(PaintingTest, UpdatingAChildPaintsItsInvalidAncestorsFirst) {
  HWND top = Make(0, Bounds(0, 0, 200, 100));
  HWND panel = Make(top, Bounds(10, 10, 150, 80));
  HWND child = Make(panel, Bounds(10, 10, 50, 30));
  Ws().UpdateWindow(top);
  Log.clear();
  Ws().InvalidateRect(top, nullptr, true);
  Ws().UpdateWindow(child);
  std::vector<HWND> painted;
  for (const TLogged& l : Of(WM_PAINT)) painted.push_back(l.Window);
  EXPECT_EQ(painted, (std::vector<HWND>{top, panel, child}));
  Log.clear();
  Ws().ProcessMessages();
  EXPECT_TRUE(Of(WM_PAINT).empty());  // nothing left to paint over the child
  // A valid parent stays out of it.
  Ws().InvalidateRect(child, nullptr, true);
  Log.clear();
  Ws().UpdateWindow(child);
  ASSERT_EQ(Of(WM_PAINT).size(), 1u);
  EXPECT_EQ(Of(WM_PAINT)[0].Window, child);
}

TEST_F(PaintingTest, BitBltCopiesAtAnExactOffsetClippedByTheDestination) {
  HWND a = Make(0, Bounds(0, 0, 20, 20));
  HWND b = Make(0, Bounds(0, 0, 30, 30));
  HWND child = Make(b, Bounds(5, 5, 10, 10));
  HDC src = Ws().GetDC(a);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) Ws().GetSurface(a)->Row(y)[x] = static_cast<std::uint32_t>(y * 100 + x);
  HDC dst = Ws().GetDC(child);
  ASSERT_TRUE(Ws().BitBlt(dst, 2, 3, 16, 16, src, 1, 1, SRCCOPY));
  const TSurface& s = *Ws().GetSurface(b);
  EXPECT_EQ(At(s, 7, 8), 101u);             // dest (2,3) in the child = (7,8) on b
  EXPECT_EQ(At(s, 14, 14), 100u * 7 + 8);   // last pixel inside the child
  EXPECT_EQ(At(s, 15, 14), 0xFFFFFFu);      // outside the child: clipped
  EXPECT_EQ(At(s, 6, 8), 0xFFFFFFu);
  EXPECT_FALSE(Ws().BitBlt(dst, 0, 0, 1, 1, src, 0, 0, 0x00EE0086));  // only SRCCOPY
  // A source running off its surface copies only what exists.
  ASSERT_TRUE(Ws().BitBlt(dst, 0, 0, 10, 10, src, 15, 15, SRCCOPY));
  EXPECT_EQ(At(s, 5, 5), 1515u);
  EXPECT_EQ(At(s, 9, 9), 1919u);
  EXPECT_EQ(At(s, 5, 10), 0xFFFFFFu);
  Ws().ReleaseDC(child, dst);
  Ws().ReleaseDC(a, src);
}

TEST_F(PaintingTest, OverlappingBlitOnOneSurfaceIsSafe) {
  HWND a = Make(0, Bounds(0, 0, 10, 10));
  TSurface& s = *Ws().GetSurface(a);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) s.Row(y)[x] = static_cast<std::uint32_t>(y * 10 + x);
  HDC dc = Ws().GetDC(a);
  Ws().BitBlt(dc, 1, 1, 8, 8, dc, 0, 0, SRCCOPY);  // down and right by one
  EXPECT_EQ(At(s, 1, 1), 0u);
  EXPECT_EQ(At(s, 8, 8), 77u);
  Ws().BitBlt(dc, 0, 0, 8, 8, dc, 1, 1, SRCCOPY);  // and back up
  EXPECT_EQ(At(s, 7, 7), 77u);
  Ws().ReleaseDC(a, dc);
}

TEST_F(PaintingTest, ResizingATopLevelWindowReallocatesItsImageAndRepaints) {
  HWND top = Make(0, Bounds(0, 0, 10, 10));
  Ws().ProcessMessages();
  HDC dc = Ws().GetDC(top);
  Ws().MoveWindow(top, Bounds(0, 0, 50, 40));
  EXPECT_EQ(dc->Surface->Width, 50);  // a held DC follows the new image
  Ws().ReleaseDC(top, dc);
  TRect r;
  ASSERT_TRUE(Ws().GetUpdateRect(top, r));
  EXPECT_EQ(r, Rect(0, 0, 50, 40));
  Ws().DestroyWindow(top);
  HDC none = Ws().GetDC(0);  // draws nowhere
  EXPECT_TRUE(none->Clip.IsEmpty());
  Ws().ReleaseDC(0, none);
}

TEST_F(PaintingTest, AWindowPastTheLargestImageDrawsOnlyWhereItsImageReaches) {
  // 32767 x 16400 pixels would be over 2 GiB; the image stops at the largest side.
  HWND top = Make(0, Bounds(0, 0, 32767, 100));
  TSurface& s = *Ws().GetSurface(top);
  EXPECT_EQ(s.Width, kMaxSurfaceSide);
  EXPECT_EQ(s.Height, 100);
  EXPECT_EQ(Ws().GetWindowRect(top), Bounds(0, 0, 32767, 100));
  HWND child = Make(top, Bounds(16000, 50, 10000, 10000));
  HDC dc = Ws().GetDC(child);
  ASSERT_TRUE(TWindowSystem::FillSolidRect(dc, Rect(0, 0, 10000, 10000), 0x123456));
  EXPECT_EQ(At(s, kMaxSurfaceSide - 1, 99), 0x123456u);
  EXPECT_EQ(At(s, 15999, 99), 0xFFFFFFu);
  Ws().ReleaseDC(child, dc);
  Ws().ProcessMessages();
}

// Memory that cannot be had for an image, as on a machine with little left.
class TStingyBackend : public TMemoryBackend {
 public:
  TStingyBackend() : TMemoryBackend(std::make_unique<TVirtualClock>(0)) {}
  TSurface CreateSurface(HWND window, int width, int height) override {
    if (static_cast<long long>(width) * height > 10000) throw std::bad_alloc();
    return TMemoryBackend::CreateSurface(window, width, height);
  }
  TSurface ResizeSurface(HWND window, int width, int height) override { return CreateSurface(window, width, height); }
};

TEST(WindowImages, AnImageThatCannotBeHadIsRefusedByNameAndLeavesNothing) {
  TWindowSystem ws(std::make_unique<TStingyBackend>());
  TCreateParams p;
  p.Bounds = Bounds(0, 0, 200, 100);
  try {
    ws.CreateWindow(p);
    FAIL() << "created";
  } catch (const EOutOfResources& e) {
    EXPECT_NE(std::string(e.what()).find("200 x 100"), std::string::npos) << e.what();
  } catch (const std::bad_alloc&) {
    FAIL() << "bad_alloc";
  }
  EXPECT_TRUE(ws.TopLevelWindows().empty());

  p.Bounds = Bounds(0, 0, 50, 50);
  HWND small = ws.CreateWindow(p);
  ws.Backend().Present(small, {});
  try {
    ws.MoveWindow(small, Bounds(0, 0, 500, 500));
    FAIL() << "resized";
  } catch (const EOutOfResources& e) {
    EXPECT_NE(std::string(e.what()).find("500 x 500"), std::string::npos) << e.what();
  }
  // The window keeps its size and an image to draw on.
  EXPECT_EQ(ws.GetWindowRect(small), Bounds(0, 0, 50, 50));
  EXPECT_EQ(ws.GetSurface(small)->Width, 50);
  HDC dc = ws.GetDC(small);
  EXPECT_TRUE(TWindowSystem::FillSolidRect(dc, Rect(0, 0, 50, 50), 0x123456));
  ws.ReleaseDC(small, dc);
}

}  // namespace
}  // namespace plat::test
