// Bitmaps: formats and rows, conversions, change notification, drawing them, files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "tests/framework/graphics/TestSurface.h"

namespace hx {
namespace {

using test::TTestSurface;
using test::WordOf;

// Reads pixel x of row y as one 32-bit word and masks off the top byte, so only the three colour
// bytes are compared; the tests use it on 32-bit and device-dependent bitmaps, whose rows hold one
// word per pixel.
std::uint32_t Word32(TBitmap& b, int x, int y)
{
    return static_cast<std::uint32_t*>(b.ScanLine(y))[x] & 0xFFFFFFu;
}

TEST(Bitmap, StartsEmptyAndDeviceDependent)
{
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.PixelFormat(), pfDevice);
    EXPECT_EQ(b.HandleType(), bmDDB);
    EXPECT_FALSE(b.Monochrome());
    EXPECT_FALSE(b.Transparent());
    b.SetWidth(3);
    EXPECT_TRUE(b.Empty()); // still no height
    b.SetHeight(2);
    EXPECT_FALSE(b.Empty());
    // Pixel (2, 1) is the last pixel of the last row, so the whole new area must have been filled.
    EXPECT_EQ(Word32(b, 2, 1), 0xFFFFFFu); // new pixels are white
}

TEST(Bitmap, ScanLineRowsFollowTheFormat)
{
    TBitmap b;
    // Choosing an explicit format also switches the handle type to bmDIB, before any size is set.
    b.SetPixelFormat(pf32bit);
    EXPECT_EQ(b.HandleType(), bmDIB);
    b.SetSize(3, 2);
    b.Canvas()->SetPixel(1, 1, RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(Word32(b, 1, 1), 0x112233u); // blue in the low byte
    static_cast<std::uint32_t*>(b.ScanLine(0))[2] = 0x00AABBCC;
    EXPECT_EQ(b.Canvas()->Pixel(2, 0), RGB(0xAA, 0xBB, 0xCC));

    // Converting keeps every pixel; at 3 bytes per pixel, pixel (1, 1) starts at byte 3 of row 1,
    // so bytes 3, 4 and 5 hold 0x33, 0x22 and 0x11.
    b.SetPixelFormat(pf24bit);
    const auto* bytes = static_cast<const std::uint8_t*>(b.ScanLine(1));
    EXPECT_EQ(bytes[3], 0x33); // B, G, R
    EXPECT_EQ(bytes[4], 0x22);
    EXPECT_EQ(bytes[5], 0x11);
    EXPECT_EQ(b.Canvas()->Pixel(2, 0), RGB(0xAA, 0xBB, 0xCC));

    // Rows run from 0 to Height - 1; with a height of 2, row 2 is one past the end.
    EXPECT_THROW(b.ScanLine(2), EInvalidGraphic);
    EXPECT_THROW(b.ScanLine(-1), EInvalidGraphic);
}

TEST(Bitmap, OneBitRowsArePackedMostSignificantFirstWithWhiteAsOne)
{
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(10, 1);
    auto* row = static_cast<std::uint32_t*>(b.ScanLine(0));
    // Only exact 0xFFFFFF counts as white: near-white 0xFEFEFE and pure red both fall to 0.
    const std::uint32_t colours[10] = {0xFFFFFF, 0, 0xFEFEFE, 0xFFFFFF, 0xFF0000, 0xFFFFFF, 0, 0, 0xFFFFFF, 0};
    for (int x = 0; x < 10; ++x)
        row[x] = colours[x];
    b.SetMonochrome(true);
    EXPECT_EQ(b.PixelFormat(), pf1bit);
    const auto* bits = static_cast<const std::uint8_t*>(b.ScanLine(0));
    // Pixels 0..7 are white, black, near-white, white, red, white, black, black, giving bits
    // 1,0,0,1,0,1,0,0 = 0b10010100.
    EXPECT_EQ(bits[0], 0b10010100); // only exactly white is 1
    // Pixels 8 and 9 (white, black) land in the top two bits of the second byte; the rest of that
    // byte is padding and is masked off.
    EXPECT_EQ(bits[1] & 0xC0, 0b10000000);
    // Each 1 bit comes back as 0xFFFFFF and each 0 bit as 0, so near-white and red return as
    // black.
    b.SetPixelFormat(pf32bit); // black and white survive the way back
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(Word32(b, x, 0), colours[x] == 0xFFFFFF ? 0xFFFFFFu : 0u) << x;
}

TEST(Bitmap, DrawingOnAOneBitImageStoresBits)
{
    TBitmap b;
    // Monochrome is set before the size, so the 8 x 2 image is born one bit deep, one byte per
    // row.
    b.SetMonochrome(true);
    b.SetSize(8, 2);
    b.Canvas()->Brush()->SetColor(clBlack);
    // The rectangle's right and bottom edges are exclusive: only columns 2, 3 and 4 of row 0 are
    // cleared, giving 11000111, while row 1 stays all ones (white).
    b.Canvas()->FillRect(Rect(2, 0, 5, 1));
    const auto* bits = static_cast<const std::uint8_t*>(b.ScanLine(0));
    EXPECT_EQ(bits[0], 0b11000111);
    EXPECT_EQ(*static_cast<const std::uint8_t*>(b.ScanLine(1)), 0xFF);
}

// Going to bmDIB from the device format picks pf32bit; going back to bmDDB resets any depth to
// pfDevice, except one bit, which is kept; turning monochrome off on a device bitmap gives
// pfDevice.
TEST(Bitmap, HandleTypeAndFormatMoveTogether)
{
    TBitmap b;
    b.SetSize(2, 2);
    b.SetHandleType(bmDIB);
    EXPECT_EQ(b.PixelFormat(), pf32bit);
    b.SetPixelFormat(pf24bit);
    b.SetHandleType(bmDDB);
    EXPECT_EQ(b.PixelFormat(), pfDevice);
    b.SetMonochrome(true);
    b.SetHandleType(bmDIB);
    b.SetHandleType(bmDDB);
    EXPECT_TRUE(b.Monochrome()); // a one-bit image stays one bit when made device-dependent
    b.SetMonochrome(false);
    EXPECT_EQ(b.PixelFormat(), pfDevice);
}

// OnChange: every real change, nothing for a setter given the current value.
struct ChangeCase {
    // Becomes the test's name suffix through the naming lambda of the instantiation.
    const char* Name;
    std::function<void(TBitmap&)> Act;
    // How many OnChange calls Act must cause, counted from a 4 x 4, 32-bit bitmap with olive as
    // its fixed transparent colour.
    int Expected;
};

class BitmapChangeTest : public testing::TestWithParam<ChangeCase> { };

TEST_P(BitmapChangeTest, CountsOnlyRealChanges)
{
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(4, 4);
    // Fixed before the handler is attached, so the olive cases start from an already-set colour
    // and this first fix is not counted.
    b.SetTransparentColor(clOlive);
    int count = 0;
    // Attached after all setup, so only Act's effects are counted; each call must name the bitmap
    // itself as sender.
    b.OnChange = TNotifyEvent([&](TObject* sender) {
        EXPECT_EQ(sender, &b);
        ++count;
    });
    GetParam().Act(b);
    EXPECT_EQ(count, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bitmap, BitmapChangeTest,
    testing::Values(ChangeCase{"SameSize",
                               [](TBitmap& b) {
                                   b.SetSize(4, 4);
                                   b.SetWidth(4);
                               },
                               0},
                    ChangeCase{"NewSize", [](TBitmap& b) { b.SetSize(5, 4); }, 1},
                    ChangeCase{"SameFormat",
                               [](TBitmap& b) {
                                   b.SetPixelFormat(pf32bit);
                                   // The handle type is already bmDIB, since pf32bit was chosen
                                   // during setup.
                                   b.SetHandleType(bmDIB);
                               },
                               0},
                    ChangeCase{"NewFormat", [](TBitmap& b) { b.SetPixelFormat(pf24bit); }, 1},
                    ChangeCase{"NewHandleType", [](TBitmap& b) { b.SetHandleType(bmDDB); }, 1},
                    ChangeCase{"SameMonochrome", [](TBitmap& b) { b.SetMonochrome(false); }, 0},
                    ChangeCase{"NewMonochrome", [](TBitmap& b) { b.SetMonochrome(true); }, 1},
                    ChangeCase{"SameTransparentColor", [](TBitmap& b) { b.SetTransparentColor(clOlive); }, 0},
                    ChangeCase{"NewTransparentColor", [](TBitmap& b) { b.SetTransparentColor(clRed); }, 1},
                    ChangeCase{"TransparentTwice",
                               [](TBitmap& b) {
                                   b.SetTransparent(true);
                                   // The second call finds transparency already on and must not
                                   // notify again.
                                   b.SetTransparent(true);
                               },
                               1},
                    ChangeCase{"DrawingThroughTheCanvas",
                               [](TBitmap& b) {
                                   // Each drawing call that touches the image notifies once, hence
                                   // 2 for two calls.
                                   b.Canvas()->FillRect(Rect(0, 0, 2, 2));
                                   b.Canvas()->TextOut(0, 0, "a");
                               },
                               2},
                    ChangeCase{"DrawingOutsideTheImage", [](TBitmap& b) { b.Canvas()->FillRect(Rect(9, 9, 12, 12)); },
                               0},
                    ChangeCase{"Copy",
                               [](TBitmap& b) {
                                   TBitmap other;
                                   other.SetSize(1, 1);
                                   // Copying changes size and format at once yet notifies only
                                   // once.
                                   b.CopyValuesFrom(&other);
                               },
                               1},
                    ChangeCase{"ReleaseTwice",
                               [](TBitmap& b) {
                                   b.ReleaseImage();
                                   // The first release empties the image; the second finds nothing
                                   // to release and stays silent.
                                   b.ReleaseImage();
                               },
                               1}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.Name); });

TEST(Bitmap, AConvertingHandlerSeesItsNestedNotificationEndAtOnce)
{
    TBitmap glyph;
    int calls = 0;
    int depth = 0;
    int deepest = 0;
    // The handler converts the bitmap while it is being notified. The first call's
    // SetHandleType(bmDIB) is a real change and runs the handler again (depth 2); there both
    // setters find the values already set, so no third call follows, and back at depth 1
    // SetPixelFormat(pf32bit) is likewise a no-op.
    glyph.OnChange = TNotifyEvent([&](TObject*) {
        ++calls;
        deepest = std::max(deepest, ++depth);
        glyph.SetHandleType(bmDIB);
        glyph.SetPixelFormat(pf32bit);
        --depth;
    });
    glyph.SetTransparentColor(clOlive); // the first fix of the colour is a change
    EXPECT_EQ(calls, 2);                // the change, and the conversion it made
    EXPECT_EQ(deepest, 2);
    EXPECT_EQ(glyph.PixelFormat(), pf32bit);
    EXPECT_EQ(glyph.HandleType(), bmDIB);
    EXPECT_EQ(glyph.TransparentColor(), clOlive);
}

TEST(Bitmap, TransparentColorIsTheBottomLeftPixelUntilSet)
{
    TBitmap b;
    // With no image and no set colour there is no bottom-left pixel to read.
    EXPECT_EQ(b.TransparentColor(), clDefault);
    b.SetSize(2, 2);
    // In a 2 x 2 image the bottom-left pixel is (0, 1), and the colour follows it until a colour
    // is set.
    b.Canvas()->SetPixel(0, 1, clTeal);
    EXPECT_EQ(b.TransparentColor(), clTeal);
    b.SetTransparentColor(clRed);
    b.Canvas()->SetPixel(0, 1, clBlue);
    EXPECT_EQ(b.TransparentColor(), clRed);
}

TEST(Bitmap, CopyTakesPixelsFormatAndFlags)
{
    TBitmap source;
    source.SetPixelFormat(pf24bit);
    source.SetSize(3, 2);
    source.Canvas()->SetPixel(2, 1, clPurple);
    source.SetTransparent(true);
    source.SetTransparentColor(clFuchsia);
    TBitmap copy;
    copy.CopyValuesFrom(&source);
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Height(), 2);
    EXPECT_EQ(copy.PixelFormat(), pf24bit);
    EXPECT_EQ(copy.HandleType(), bmDIB);
    EXPECT_TRUE(copy.Transparent());
    EXPECT_EQ(copy.TransparentColor(), clFuchsia);
    EXPECT_EQ(copy.Canvas()->Pixel(2, 1), clPurple);
    // Changing the copy leaves the source untouched, so the pixels were duplicated, not shared.
    copy.Canvas()->SetPixel(2, 1, clWhite); // a copy, not a share
    EXPECT_EQ(source.Canvas()->Pixel(2, 1), clPurple);
    // Only another bitmap can be copied: a null source or a font both raise EConvertError.
    EXPECT_THROW(copy.CopyValuesFrom(nullptr), EConvertError);
    TFont font;
    EXPECT_THROW(copy.CopyValuesFrom(&font), EConvertError);
}

TEST(Bitmap, DrawingAnEmptyBitmapTouchesNothing)
{
    TTestSurface surface(4, 4);
    TBitmap empty;
    surface.Draw(0, 0, &empty);
    surface.StretchDraw(Rect(0, 0, 4, 4), &empty);
    surface.Draw(0, 0, nullptr);
    // Neither an empty bitmap nor a null graphic touches the surface.
    EXPECT_EQ(surface.ChangedCount, 0);
    int changes = 0;
    empty.OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    empty.Canvas()->FillRect(Rect(0, 0, 4, 4));
    empty.Canvas()->TextOut(0, 0, "x");
    EXPECT_EQ(changes, 0);
    // An empty bitmap's canvas reports -1 for any pixel and its drawing calls fire no change.
    EXPECT_EQ(empty.Canvas()->Pixel(0, 0), -1);
}

TEST(Bitmap, TransparentDrawSkipsExactlyTheKeyColour)
{
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(4, 1);
    auto* row = static_cast<std::uint32_t*>(b.ScanLine(0));
    // With a height of 1, row 0 is the bottom row, so this pixel's colour becomes the automatic
    // key.
    row[0] = 0xFF0000; // the key: bottom-left
    row[1] = 0xFE0000; // one step off the key: drawn
    row[2] = 0x00FF00;
    row[3] = 0xFF0000;
    TTestSurface opaque(4, 1, clBlue);
    opaque.Draw(0, 0, &b);
    EXPECT_EQ(opaque.Picture()[0], "R?GR");
    // Only exact matches to 0xFF0000 are skipped and keep the surface's blue; 0xFE0000, one step
    // off, is drawn.
    b.SetTransparent(true);
    TTestSurface surface(4, 1, clBlue);
    surface.Draw(0, 0, &b);
    EXPECT_EQ(surface.At(0, 0), 0x0000FFu);
    EXPECT_EQ(surface.At(1, 0), 0xFE0000u);
    EXPECT_EQ(surface.At(2, 0), 0x00FF00u);
    EXPECT_EQ(surface.At(3, 0), 0x0000FFu);
}

TEST(Bitmap, OneBitImagesDrawInTheCanvasTextAndBackgroundColours)
{
    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(2, 1);
    // Only pixel 0 is cleared to black (a 0 bit); pixel 1 keeps its white 1 bit.
    mask.Canvas()->SetPixel(0, 0, clBlack);
    TTestSurface surface(2, 1, clBlue);
    surface.Draw(0, 0, &mask);
    EXPECT_EQ(surface.Picture()[0], "K.");
}

// Stretching takes, for target column i, source column i * srcW / dstW: no blending.
class StretchTest : public testing::TestWithParam<int> { };

TEST_P(StretchTest, EachTargetColumnTakesTheSourceColumnItFallsOn)
{
    const int width = GetParam();
    TBitmap strip;
    strip.SetPixelFormat(pf32bit);
    strip.SetSize(256, 1);
    auto* row = static_cast<std::uint32_t*>(strip.ScanLine(0));
    // Column i holds green i and blue 255 - i, so every column's word is distinct and names its
    // own index.
    for (int i = 0; i < 256; ++i)
        row[i] = static_cast<std::uint32_t>(i) << 8 | static_cast<std::uint32_t>(255 - i);
    TTestSurface surface(width, 3);
    surface.StretchDraw(Rect(0, 0, width, 3), &strip);
    for (int x = 0; x < width; ++x) {
        // For width 100, x = 1 takes column 1 * 256 / 100 = 2; for 300, x = 2 takes 512 / 300 = 1;
        // for 256 the map is the identity. The integer division truncates.
        const std::uint32_t i = static_cast<std::uint32_t>(x * 256 / width);
        // The single source row fills all three target rows.
        for (int y = 0; y < 3; ++y)
            ASSERT_EQ(surface.At(x, y), i << 8 | (255 - i)) << "x=" << x << " y=" << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Bitmap, StretchTest, testing::Values(100, 256, 300));

TEST(Bitmap, StretchDownRowsTooAndClips)
{
    TBitmap column;
    column.SetPixelFormat(pf32bit);
    column.SetSize(1, 4);
    for (int y = 0; y < 4; ++y)
        static_cast<std::uint32_t*>(column.ScanLine(y))[0] = static_cast<std::uint32_t>(y);
    TTestSurface surface(2, 6);
    // Rows 1 to 4 may be drawn; rows 0 and 5 must keep the surface's initial white.
    surface.Clip = Rect(0, 1, 2, 5);
    surface.StretchDraw(Rect(0, 0, 2, 8), &column);
    EXPECT_EQ(surface.At(0, 0), 0xFFFFFFu);
    for (int y = 1; y < 5; ++y)
        EXPECT_EQ(surface.At(1, y), static_cast<std::uint32_t>(y * 4 / 8));
    EXPECT_EQ(surface.At(0, 5), 0xFFFFFFu);
}

std::string TempPath(const char* name)
{
    // Joined without a separator, since gtest's TempDir ends with one.
    return testing::TempDir() + name;
}

TEST(Bitmap, AFileThatCannotBeReadRaisesInvalidGraphicNamingIt)
{
    const std::string garbage = TempPath("hx_not_an_image.png");
    // A file with a picture's extension but text inside must fail as surely as a missing file.
    std::ofstream(garbage) << "this is not an image";
    TBitmap b;
    b.SetSize(2, 2);
    for (const std::string& path : {garbage, TempPath("hx_missing_file.bmp")}) {
        try {
            b.LoadFromFile(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const EInvalidGraphic& e) {
            // The message must name the path that failed, so a user can tell which file was at
            // fault.
            EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
        }
    }
    EXPECT_EQ(b.Width(), 2); // left as it was
    // Three bytes form no image and are refused the same way.
    EXPECT_THROW(b.LoadFromData({1, 2, 3}), EInvalidGraphic);
    std::remove(garbage.c_str());
}

TEST(Bitmap, SavedImagesLoadBackWithTheirPixels)
{
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(3, 2);
    b.Canvas()->SetPixel(0, 0, RGB(1, 2, 3));
    b.Canvas()->SetPixel(2, 1, clNavy);
    const std::string path = TempPath("hx_saved.png");
    b.SaveToFile(path);
    TBitmap fromFile;
    int changes = 0;
    fromFile.OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    fromFile.LoadFromFile(path);
    // One whole load notifies once, however many properties it changes.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(fromFile.Width(), 3);
    EXPECT_EQ(fromFile.HandleType(), bmDIB);
    EXPECT_EQ(fromFile.Canvas()->Pixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(fromFile.Canvas()->Pixel(2, 1), clNavy);
    std::remove(path.c_str());

    const std::vector<std::uint8_t> png = b.SaveToData();
    ASSERT_GT(png.size(), 8u);
    // A PNG stream's signature has 'P' as its second byte.
    EXPECT_EQ(png[1], 'P');
    TBitmap fromData;
    fromData.LoadFromData(png);
    EXPECT_EQ(fromData.Canvas()->Pixel(0, 0), RGB(1, 2, 3));

    b.SetMonochrome(true);
    TBitmap mono;
    mono.LoadFromData(b.SaveToData());
    EXPECT_TRUE(mono.Monochrome());
    // Pixel (0, 1) was never drawn and stays white; (0, 0) held RGB(1, 2, 3), not exact white, so
    // it became black.
    EXPECT_EQ(mono.Canvas()->Pixel(0, 1), clWhite);
    EXPECT_EQ(mono.Canvas()->Pixel(0, 0), clBlack);

    TBitmap empty;
    EXPECT_TRUE(empty.SaveToData().empty());
    // Loading empty data is not an error: it empties the bitmap.
    mono.LoadFromData({});
    EXPECT_TRUE(mono.Empty());
}

// A 24-bit BMP whose header claims width x height but which carries a single row.
std::vector<std::uint8_t> ShortBmp(std::uint32_t width, std::uint32_t height)
{
    // Each row is 3 bytes per pixel rounded up to a multiple of 4: width 2 gives 6, padded to 8.
    const std::uint32_t stride = (width * 3 + 3) & ~3u;
    // A 54-byte header (14-byte file header and 40-byte info header) followed by room for one row
    // only.
    std::vector<std::uint8_t> d(54 + stride, 0);
    // Writes v little-endian into the given number of bytes at offset at.
    const auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            d[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    d[0] = 'B';
    d[1] = 'M';
    // Total file size, then the offset of the pixel data, which starts right after the header.
    put(2, static_cast<std::uint32_t>(d.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    // One plane, 24 bits per pixel; all other header fields stay zero.
    put(26, 1, 2);
    put(28, 24, 2);
    return d;
}

// PNG holds at most a million rows and columns; data beyond that would read but never write.
TEST(Bitmap, ImageDataLargerThanPngHoldsIsRefused)
{
    const struct {
        std::uint32_t Width, Height;
        bool Reads;
    } cases[] = {{2, 1000000, true}, {2, 1000001, false}, {1000001, 2, false}, {2, 2097154, false}};
    for (const auto& c : cases) {
        TBitmap b;
        b.SetSize(3, 3);
        try {
            b.LoadFromData(ShortBmp(c.Width, c.Height));
            EXPECT_TRUE(c.Reads) << c.Width << " x " << c.Height;
            // The bitmap takes the height the header claims even though the data carries a single
            // row.
            EXPECT_EQ(b.Height(), static_cast<int>(c.Height));
            EXPECT_FALSE(b.SaveToData().empty());
        } catch (const EInvalidGraphic& e) {
            EXPECT_FALSE(c.Reads) << c.Width << " x " << c.Height << ": " << e.Message();
            // The refusal names the claimed size as "width x height", e.g. "2 x 1000001".
            EXPECT_NE(e.Message().find(std::to_string(c.Width) + " x " + std::to_string(c.Height)), std::string::npos);
            // A refused load leaves the 3 x 3 bitmap as it was.
            EXPECT_EQ(b.Width(), 3); // left as it was
        }
    }
}

TEST(Bitmap, ReleaseImageLeavesAnEmptyBitmap)
{
    TBitmap b;
    b.SetSize(5, 5);
    // Releasing drops the image entirely, so both sizes read back as 0.
    b.ReleaseImage();
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
}

} // namespace
} // namespace hx
