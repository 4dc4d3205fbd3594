/*
 * Records drawings as enhanced metafiles and reads the bytes back record by record, checking
 * fields at their byte offsets in the format. The usual path is a drawing lambda passed to Record,
 * which runs it on a new recorder, closes that and parses the picture; the tests then pick records
 * by type or by position. HandleFaults replays the object records to check the life of pens,
 * brushes and fonts, and the bounds tests take the raster surface as the measure of what a call
 * covers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "qtdrawing/emfrecorder.h"
#include "qtdrawing/fontmapper.h"
#include "qtdrawing/rastersurface.h"
#include "drawing/teesurface.h"
#include "qtdrawing/textdecoding.h"
#include "tests/support/emfreader.h"
#include "tests/support/emfsampledrawing.h"

namespace qv::test {

namespace {

using drawing::Brush;
using drawing::EmfRecorder;
using drawing::Font;
using drawing::Pen;
using drawing::ReferenceDevice;
using drawing::Rgb;

enum : std::uint32_t {
    EMR_HEADER = 1,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETROP2 = 20,
    EMR_SETBKCOLOR = 25,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_RECTANGLE = 43,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_EXTCREATEPEN = 95,
};
// The high bit marks a stock object, which exists without a create record and is not deleted.
constexpr std::uint32_t kNullPen = 0x80000008;

// Uses EXPECT because ASSERT returns without a value and so cannot be used in a function that
// returns records. After a parse error the caller goes on with whatever was read.
EmfRecords Read(const drawing::EmfPicture& picture) {
    EmfRecords records = ReadEmfRecords(picture.Bytes());
    EXPECT_TRUE(records.error.empty()) << records.error;
    return records;
}

EmfRecords Record(const std::function<void(drawing::Surface&)>& draw,
                  ReferenceDevice device = ReferenceDevice{}) {
    // The recorder lives only for this call. What is returned has been parsed from the finished
    // bytes, so a lambda must copy out anything else it wants to keep, such as an extent.
    EmfRecorder recorder(device);
    draw(recorder);
    return Read(recorder.Close());
}

// Checks that objects are created before use, never deleted while selected, all deleted by
// the end, that only stock objects stay selected and that the header's handle count is the
// largest index plus one. Empty when all is well.
std::string HandleFaults(const EmfRecords& emf) {
    enum Kind { kPen, kBrush, kFont };
    // The handle count is a 16-bit field at offset 56 of the header.
    const std::uint32_t handles = emf.records.front().U16(56);
    std::map<std::uint32_t, Kind> alive;
    // A stack of whole selections, since a restore brings back the pen, brush and font together.
    std::vector<std::map<Kind, std::uint32_t>> saved;
    // A new device context starts with the stock black pen, white brush and system font selected,
    // so a recording that selects nothing ends without a fault.
    std::map<Kind, std::uint32_t> selected{
        {kPen, 0x80000007}, {kBrush, 0x80000000}, {kFont, 0x8000000D}};
    // With the high bit removed, stock numbers 0 to 5 are brushes, 6 to 8 are pens and the rest
    // count as fonts: 0x80000008 gives 8, a pen.
    const auto stockKind = [](std::uint32_t handle) {
        const std::uint32_t id = handle & 0x7fffffff;
        return id <= 5 ? kBrush : id <= 8 ? kPen : kFont;
    };
    std::string faults;
    std::uint32_t maxIndex = 0;
    for (const EmfRecord& r : emf.records) {
        // Create, select and delete records carry the handle at offset 8. For the other types the
        // value is not used.
        const std::uint32_t handle = r.U32(8);
        switch (r.type) {
            case EMR_CREATEPEN:
            case EMR_EXTCREATEPEN:
            case EMR_CREATEBRUSHINDIRECT:
            case EMR_EXTCREATEFONTINDIRECTW:
                maxIndex = std::max(maxIndex, handle);
                // Index 0 belongs to the metafile itself, and an index at or above the header's
                // count would lie outside the table a player allocates. An index may be used again
                // once its object has been deleted.
                if (handle == 0 || handle >= handles || alive.count(handle)) {
                    faults += "bad create of " + std::to_string(handle) + "; ";
                }
                alive[handle] = r.type == EMR_CREATEBRUSHINDIRECT      ? kBrush
                                : r.type == EMR_EXTCREATEFONTINDIRECTW ? kFont
                                                                       : kPen;
                break;
            case EMR_SELECTOBJECT:
                if (handle & 0x80000000) {
                    selected[stockKind(handle)] = handle;
                } else if (!alive.count(handle)) {
                    faults += "select of dead " + std::to_string(handle) + "; ";
                } else {
                    // The kind comes from the create record, because a select record holds just
                    // the index and does not say which selection it replaces.
                    selected[alive[handle]] = handle;
                }
                break;
            case EMR_DELETEOBJECT:
                if (!alive.count(handle)) {
                    faults += "delete of dead " + std::to_string(handle) + "; ";
                } else if (selected[alive[handle]] == handle) {
                    // The object stays in the table here, so without a later valid delete it is
                    // also reported as never deleted.
                    faults += "delete of selected " + std::to_string(handle) + "; ";
                } else {
                    alive.erase(handle);
                }
                break;
            case EMR_SAVEDC:
                saved.push_back(selected);
                break;
            case EMR_RESTOREDC:
                if (saved.empty()) {
                    faults += "restore without save; ";
                } else {
                    // A restore may bring back an object that was replaced after the save, which
                    // then counts as selected again for the delete check.
                    selected = saved.back();
                    saved.pop_back();
                }
                break;
            default:
                break;
        }
    }
    // The count includes the reserved index 0: a largest index of 4 needs 5 handles, and a
    // recording without objects needs 1.
    if (handles != maxIndex + 1) {
        faults += "nHandles " + std::to_string(handles) + " for a largest index " +
                  std::to_string(maxIndex) + "; ";
    }
    for (const auto& [handle, kind] : alive) {
        faults += "never deleted " + std::to_string(handle) + "; ";
    }
    // Objects must be swapped for stock ones before the end, since a handle still selected could
    // not be deleted properly.
    for (const auto& [kind, handle] : selected) {
        if (!(handle & 0x80000000)) {
            faults += "left selected " + std::to_string(handle) + "; ";
        }
    }
    return faults;
}

TEST(EmfFile, SampleDrawingIsAWellFormedMetafile) {
    EmfRecorder recorder;
    EmfSampleDrawing::Draw(recorder);
    const drawing::EmfPicture picture = recorder.Close();
    ASSERT_FALSE(picture.IsEmpty());
    const EmfRecords emf = Read(picture);
    // The shortest recording has a header, a map mode and an end record. Fewer would make the
    // indexing below invalid.
    ASSERT_GE(emf.records.size(), 3u);

    const EmfRecord& header = emf.records.front();
    EXPECT_EQ(header.type, EMR_HEADER);
    EXPECT_EQ(header.U32(4), 108u);                     // with the micrometre extension
    EXPECT_EQ(header.U32(40), 0x464D4520u);             // " EMF"
    EXPECT_EQ(header.U32(44), 0x10000u);                // version
    EXPECT_EQ(header.U32(48), picture.Bytes().size());  // nBytes
    EXPECT_EQ(header.U32(52), emf.records.size());      // nRecords
    EXPECT_EQ(header.U32(60), 0u);                      // no description
    EXPECT_EQ(header.U32(68), 0u);                      // nPalEntries
    // The bounds are inclusive, so a picture of width w ends at column w - 1.
    EXPECT_EQ(header.RectAt(8),
              (Rect{0, 0, EmfSampleDrawing::kWidth - 1, EmfSampleDrawing::kHeight - 1}));
    // Exactly one header first and one end-of-file record last.
    EXPECT_EQ(emf.OfType(EMR_HEADER).size(), 1u);
    ASSERT_EQ(emf.OfType(EMR_EOF).size(), 1u);
    const EmfRecord& eof = emf.records.back();
    EXPECT_EQ(eof.type, EMR_EOF);
    // The end record is 20 bytes long and repeats its size in its last field, at offset 16, which
    // lets a reader find its start from the end of the file.
    EXPECT_EQ(eof.U32(4), 20u);
    EXPECT_EQ(eof.U32(8), 0u);
    EXPECT_EQ(eof.U32(16), 20u);
    EXPECT_EQ(emf.records[1].type, EMR_SETMAPMODE);
    EXPECT_EQ(emf.records[1].U32(8), 1u);  // MM_TEXT
    EXPECT_EQ(HandleFaults(emf), "");
}

TEST(EmfFile, HeaderNamesTheReferenceDeviceAndComputesTheFrame) {
    const EmfRecords display = Record([](drawing::Surface& s) {
        s.FillSolidRect({0, 0, 800, 600}, Rgb(255, 255, 255));
    });
    const EmfRecord& h = display.records.front();
    EXPECT_EQ(h.PointAt(72), (Point{1920, 1080}));       // szlDevice
    // The height of 285.75 mm is rounded to 286 in this field; the micrometre field keeps the
    // exact value.
    EXPECT_EQ(h.PointAt(80), (Point{508, 286}));         // szlMillimeters
    EXPECT_EQ(h.PointAt(100), (Point{508000, 285750}));  // szlMicrometers
    EXPECT_EQ(h.RectAt(8), (Rect{0, 0, 799, 599}));
    // 800 px of 1920 across 508 mm: 211.67 mm; 600 of 1080 across 285.75 mm: 158.75 mm.
    EXPECT_EQ(h.RectAt(24), (Rect{0, 0, 21167, 15875}));

    ReferenceDevice odd;
    odd.pixels = {1000, 500};
    odd.millimeters = {250, 125};
    odd.micrometers = {250000, 125000};
    const EmfRecords other = Record(
        [](drawing::Surface& s) {
            s.FillSolidRect({10, 20, 410, 320}, Rgb(0, 0, 0));
        },
        odd);
    EXPECT_EQ(other.records.front().RectAt(8), (Rect{10, 20, 409, 319}));
    // The frame is in hundredths of a millimetre and uses the exclusive edges, unlike the bounds.
    // At 250 micrometres per pixel, left 10 gives 2500, or 250, and right 410 gives 102500, or
    // 10250; taking the inclusive 409 would lose a pixel.
    EXPECT_EQ(other.records.front().RectAt(24), (Rect{250, 500, 10250, 8000}));

    const ReferenceDevice small = ReferenceDevice::FromPixels({1280, 1024}, 96);
    // 1280 * 25400 / 96 = 338666.7 is rounded up to 338667, and 1024 * 25400 / 96 = 270933.3 down
    // to 270933. The millimetres are rounded to the nearest as well.
    EXPECT_EQ(small.micrometers, (Size{338667, 270933}));
    EXPECT_EQ(small.millimeters, (Size{339, 271}));
}

// Each drawing's recorded bounds are the inclusive box of the pixels the raster surface
// changes for the same calls: pen widths and text cells included.
struct BoundsCase {
    const char* name;
    std::function<void(drawing::Surface&)> draw;
};

class EmfBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(EmfBounds, InclusiveBoxOfWhatIsDrawn) {
    // The origin puts drawing points from -100 up to 299 and 199 inside the image, so cases may
    // draw at negative coordinates.
    const Point origin{-100, -100};
    drawing::RasterSurface raster({400, 300}, origin);
    // Painted before the tee exists, so the recorder does not see this fill and its bounds hold
    // nothing but the case's own drawing.
    raster.FillSolidRect({-100, -100, 300, 200}, Rgb(0, 200, 0));
    // The fill has left green as the text background. Without this line the text cells would be
    // painted green on green and be missing from the measured box.
    raster.SetBkColor(Rgb(255, 255, 255));
    EmfRecorder recorder;
    drawing::TeeSurface tee(raster, recorder);
    GetParam().draw(tee);
    const EmfRecords emf = Read(recorder.Close());

    // Starts inside out so that the first changed pixel sets all the edges.
    Rect changed{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            // This is the green of the fill, Rgb(0, 200, 0), in the red-green-blue order of QRgb;
            // 200 is 0xc8.
            if ((raster.Image().pixel(x, y) & 0xffffff) != 0x00c800) {
                // Adding the origin turns an image column into a drawing coordinate: column 80 is
                // -20. No 1 is added on the right or bottom, as the header's bounds are inclusive.
                changed.left = std::min(changed.left, x + origin.x);
                changed.top = std::min(changed.top, y + origin.y);
                changed.right = std::max(changed.right, x + origin.x);
                changed.bottom = std::max(changed.bottom, y + origin.y);
            }
        }
    }
    // If nothing was painted the box is still inside out, and comparing it would say little about
    // the recorder.
    ASSERT_LE(changed.left, changed.right) << "the case draws nothing";
    EXPECT_EQ(emf.records.front().RectAt(8), changed);
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, EmfBounds,
    ::testing::Values(BoundsCase{"Fill",
                                 [](drawing::Surface& s) {
                                     // No case may draw solely in the background green, or the
                                     // pixel search would miss it.
                                     s.FillSolidRect({5, 6, 50, 40}, Rgb(1, 1, 1));
                                 }},
                      BoundsCase{"OnePixelRectangle",
                                 [](drawing::Surface& s) {
                                     s.SelectBrush(Brush::Solid(Rgb(0, 132, 0)));
                                     s.Rectangle({-20, 3, 30, 15});
                                 }},
                      BoundsCase{"NullPenRectangle",
                                 [](drawing::Surface& s) {
                                     s.SelectPen(Pen::Null());
                                     s.SelectBrush(Brush::Solid(Rgb(0, 0, 255)));
                                     // Without an outline the last column and row are left out, so
                                     // the inclusive box is {0, 0, 28, 13}.
                                     s.Rectangle({0, 0, 30, 15});
                                 }},
                      BoundsCase{"RulerLineWithTicks",
                                 [](drawing::Surface& s) {
                                     s.SelectPen(Pen::Geometric(2, Rgb(0, 0, 0)));
                                     s.MoveTo({10, 8});
                                     s.LineTo({90, 8});
                                     // The wide pen reaches past its end points, so the ticks at
                                     // both ends affect the box as well as the long line does.
                                     s.MoveTo({10, 8});
                                     s.LineTo({10, 4});
                                     s.MoveTo({90, 8});
                                     s.LineTo({90, 4});
                                 }},
                      BoundsCase{"ThinLines",
                                 [](drawing::Surface& s) {
                                     // No pen is selected, so these lines rely on both surfaces
                                     // starting with a one-pixel solid pen. The end points (3, 30)
                                     // and (10, 62) are not painted and must not widen the box.
                                     s.MoveTo({3, 3});
                                     s.LineTo({3, 30});
                                     s.MoveTo({40, 50});
                                     s.LineTo({10, 62});
                                 }},
                      BoundsCase{"TopCentreLabel",
                                 [](drawing::Surface& s) {
                                     s.SelectFont(Font::FromPointSize("Arial", 75));
                                     s.SetTextAlign(drawing::TA_TOP | drawing::TA_CENTER);
                                     // Centred on x = 0, the cell lies half at negative
                                     // coordinates, so a recorder that starts its box at 0 or
                                     // ignores the alignment fails.
                                     s.TextOut({0, 10}, "0.1");
                                 }},
                      BoundsCase{"BottomRightDigit",
                                 [](drawing::Surface& s) {
                                     s.SelectFont(Font::FromPointSize("Arial Black", 65));
                                     s.SetTextAlign(drawing::TA_BOTTOM | drawing::TA_RIGHT);
                                     s.TextOut({40, 40}, "2");
                                 }},
                      BoundsCase{
                          "ClippedName",
                          [](drawing::Surface& s) {
                              s.SelectFont(Font::FromPointSize("Fixedsys", 120));
                              // The name is wider than 60 pixels in this font, so the bounds must
                              // be the part of the cell inside the clip, not the full cell.
                              s.ExtTextOutClipped({0, 34}, {0, 34, 60, 50}, "a_long_gene_name");
                          }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmfText, ClippedTextCarriesItsClipInTheTextRecordAndAClipRegion) {
    const Rect clip{0, 34, 60, 50};
    const std::string name = "GENE\xE9_name";  // Latin-1 byte: decoded as the raster does
    Font nameFont = Font::FromPointSize("Fixedsys", 120);
    // Filled inside the lambda, because the recorder that measures the name is gone once Record
    // returns.
    Size extent;
    const EmfRecords emf = Record([&](drawing::Surface& s) {
        s.SelectFont(nameFont);
        extent = s.GetTextExtent(name);
        s.ExtTextOutClipped({0, 34}, clip, name);
        s.TextOut({5, 70}, "x");
    });
    // SAVEDC, INTERSECTCLIPRECT clip, EXTTEXTOUTW, RESTOREDC -1.
    std::size_t i = 0;
    while (i < emf.records.size() && emf.records[i].type != EMR_SAVEDC) {
        ++i;
    }
    // Four consecutive records are read from here, so the last index has to exist before any of
    // them is touched.
    ASSERT_LT(i + 3, emf.records.size());
    EXPECT_EQ(emf.records[i + 1].type, EMR_INTERSECTCLIPRECT);
    EXPECT_EQ(emf.records[i + 1].RectAt(8), clip);
    const EmfRecord& text = emf.records[i + 2];
    ASSERT_EQ(text.type, EMR_EXTTEXTOUTW);
    EXPECT_EQ(emf.records[i + 3].type, EMR_RESTOREDC);
    // A negative number counts back from the latest save, so -1 undoes just the save made for this
    // text and leaves the caller's state as it was.
    EXPECT_EQ(emf.records[i + 3].I32(8), -1);

    // The record itself: bounds, compatible mode and scale, EMRTEXT with the clip in rcl.
    EXPECT_EQ(text.RectAt(8), (Rect{0, 34, 59, std::min(34 + extent.cy, clip.bottom) - 1}));
    EXPECT_EQ(text.U32(24), 1u);
    float exScale = 0;
    const std::uint32_t raw = text.U32(28);
    // The scale is stored as a float. Copying the four bytes gives its value without the undefined
    // behaviour of reading an integer through a float pointer.
    std::memcpy(&exScale, &raw, 4);
    // Hundredths of a millimetre per pixel: 508000 micrometres are 50800 hundredths, and divided
    // by 1920 pixels that is about 26.46.
    EXPECT_NEAR(exScale, 508000.0 / 10 / 1920, 1e-3);
    EXPECT_EQ(text.PointAt(36), (Point{0, 34}));
    const std::uint32_t chars = text.U32(44);
    // The lone 0xE9 makes the name invalid UTF-8, so each byte becomes one UTF-16 unit and the
    // count equals the byte length. A valid multi-byte character would break this equality.
    EXPECT_EQ(chars, name.size());
    EXPECT_EQ(text.U32(52), 4u);  // ETO_CLIPPED
    EXPECT_EQ(text.RectAt(56), clip);
    EXPECT_EQ(text.Utf16At(text.U32(48), chars), drawing::DecodeText(name).toStdString());
    const std::uint32_t offDx = text.U32(72);
    EXPECT_EQ(offDx % 4, 0u);
    int sum = 0;
    for (std::uint32_t k = 0; k < chars; ++k) {
        // The spacing array has one 32-bit advance per character. Recording the advances lets a
        // player place the glyphs as measured here, even if its own font has other widths.
        sum += text.I32(offDx + 4 * k);
    }
    EXPECT_EQ(sum, extent.cx);
    // The array must end inside the record, or a reader would run into the next one.
    EXPECT_GE(text.bytes.size(), offDx + 4 * chars);

    // Unclipped text: no options, no rectangle, no clip region around it.
    const EmfRecord* plain = emf.OfType(EMR_EXTTEXTOUTW).back();
    EXPECT_EQ(plain->U32(52), 0u);
    // An empty rectangle in the inclusive convention, with right and bottom one less than left and
    // top.
    EXPECT_EQ(plain->RectAt(56), (Rect{0, 0, -1, -1}));
    EXPECT_EQ(emf.OfType(EMR_SAVEDC).size(), 1u);
}

TEST(EmfObjects, FillIsANullPenRectangleOnePixelLargerThatPutsThePenAndBrushBack) {
    const EmfRecords emf = Record([](drawing::Surface& s) {
        s.SelectPen(Pen::Solid(Rgb(10, 20, 30)));
        s.SelectBrush(Brush::Solid(Rgb(40, 50, 60)));
        s.FillSolidRect({2, 3, 40, 30}, Rgb(200, 100, 50));
        s.Rectangle({5, 5, 9, 9});
    });
    EXPECT_EQ(HandleFaults(emf), "");
    // Create records appear in call order, so the first pen and brush are the caller's and the
    // second brush belongs to the fill.
    const std::uint32_t pen = emf.OfType(EMR_CREATEPEN).front()->U32(8);
    const auto brushes = emf.OfType(EMR_CREATEBRUSHINDIRECT);
    ASSERT_EQ(brushes.size(), 2u);
    const std::uint32_t brush = brushes[0]->U32(8);
    const std::uint32_t fill = brushes[1]->U32(8);
    EXPECT_EQ(brushes[1]->U32(16), Rgb(200, 100, 50));

    std::size_t i = 0;
    // The fill sets the background colour first, so this record marks where its sequence begins,
    // and the checks below go on from there by position.
    while (emf.records[i].type != EMR_SETBKCOLOR) {
        ++i;
    }
    const auto& r = emf.records;
    EXPECT_EQ(r[i].U32(8), Rgb(200, 100, 50));  // the fill leaves its colour as background
    EXPECT_EQ(r[i + 1].type, EMR_CREATEBRUSHINDIRECT);
    EXPECT_EQ(r[i + 2].U32(8), fill);
    EXPECT_EQ(r[i + 3].U32(8), kNullPen);
    ASSERT_EQ(r[i + 4].type, EMR_RECTANGLE);
    // A null-pen rectangle leaves out its last column and row, so 40 and 30 are recorded as 41 and
    // 31 to cover exactly the area asked for.
    EXPECT_EQ(r[i + 4].RectAt(8), (Rect{2, 3, 41, 31}));
    EXPECT_EQ(r[i + 5].type, EMR_SELECTOBJECT);
    // Reusing the earlier handles shows that the old objects are selected again and not created
    // anew.
    EXPECT_EQ(r[i + 5].U32(8), pen);
    EXPECT_EQ(r[i + 6].U32(8), brush);
    // The next shape is drawn with the caller's pen and brush, as given.
    EXPECT_EQ(r[i + 7].type, EMR_RECTANGLE);
    EXPECT_EQ(r[i + 7].RectAt(8), (Rect{5, 5, 9, 9}));
}

TEST(EmfObjects, ValuesThatComeBackReuseTheirObject) {
    // The diagram's pattern: exon colour, intron colour, exon colour ... for every element.
    const EmfRecords emf = Record([](drawing::Surface& s) {
        for (int k = 0; k < 50; ++k) {
            const drawing::Color c = k % 2 == 0 ? Rgb(0, 132, 0) : Rgb(160, 160, 160);
            s.SelectPen(Pen::Solid(c));
            s.SelectBrush(Brush::Solid(c));
            s.Rectangle({k, 0, k + 1, 5});
        }
    });
    EXPECT_EQ(HandleFaults(emf), "");
    EXPECT_EQ(emf.OfType(EMR_CREATEPEN).size(), 2u);
    EXPECT_EQ(emf.OfType(EMR_CREATEBRUSHINDIRECT).size(), 2u);
    // Two selections in each of 50 rounds make 100, and closing adds one for the pen and one for
    // the brush. A select for the rectangle itself, or one repeated for an unchanged value, would
    // raise the count.
    EXPECT_EQ(emf.OfType(EMR_SELECTOBJECT).size(), 2u * 50 + 2);  // + stock back at the end
}

TEST(EmfObjects, ManyDistinctValuesStayBoundedAndBalanced) {
    const EmfRecords emf = Record([](drawing::Surface& s) {
        for (int k = 0; k < 300; ++k) {
            s.SelectPen(Pen::Solid(Rgb(k, 1, 1)));
            s.SelectBrush(Brush::Solid(Rgb(1, k, 1)));
            // The heights run from -8 to -27, so there are 20 different fonts, which come round
            // again every 20 steps.
            s.SelectFont(Font{"Arial", -(8 + k % 20)});
            s.FillSolidRect({0, 0, 2, 2}, Rgb(1, 1, k));
            s.Rectangle({0, 0, 4, 4});
        }
    });
    EXPECT_EQ(HandleFaults(emf), "");
    // Every value got its object; the table never held more than a few dozen of each kind.
    EXPECT_EQ(emf.OfType(EMR_CREATEPEN).size(), 300u);
    // The 20 fonts stay in the table between rounds and are created once, while 300 pens need 300
    // create records and must free their indexes on the way.
    EXPECT_EQ(emf.OfType(EMR_EXTCREATEFONTINDIRECTW).size(), 20u);
    // At most 32 objects of each of three kinds, plus the reserved index 0, give 97. Without
    // deletion and reuse of indexes the pens alone would need over 300.
    EXPECT_LE(emf.records.front().U16(56), 3 * 32 + 1);
}

TEST(EmfObjects, PensBrushesAndFontsAsTheDiagramUsesThem) {
    const EmfRecords emf = Record([](drawing::Surface& s) {
        s.SelectPen(Pen::Geometric(2, Rgb(0, 0, 0)));
        s.SelectPen(Pen::Geometric(2, Rgb(0, 0, 0)));  // the same again: no new object
        s.SelectPen(Pen::Solid(Rgb(0, 132, 0)));
        s.SelectBrush(Brush::Solid(Rgb(0, 132, 0)));
        s.SelectFont(Font::FromPointSize("Arial", 75));
        s.SelectFont(Font::FromPointSize("Arial Black", 65));
        s.SelectFont(Font::FromPointSize("Fixedsys", 120));
        s.SetMixMode(drawing::MixMode::Not);
        s.FillSolidRect({0, 0, 4, 4}, Rgb(255, 255, 255));
    });
    EXPECT_EQ(HandleFaults(emf), "");
    const auto wide = emf.OfType(EMR_EXTCREATEPEN);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0]->U32(4), 52u);
    // A wide pen needs the extended record, because the simple pen record has no fields for end
    // caps and joins.
    EXPECT_EQ(wide[0]->U32(28), 0x00011100u);  // geometric, solid, square caps, bevel joins
    EXPECT_EQ(wide[0]->U32(32), 2u);
    EXPECT_EQ(wide[0]->U32(36), 0u);  // solid brush style
    EXPECT_EQ(wide[0]->U32(40), Rgb(0, 0, 0));
    const auto thin = emf.OfType(EMR_CREATEPEN);
    ASSERT_EQ(thin.size(), 1u);
    EXPECT_EQ(thin[0]->U32(12), 0u);
    EXPECT_EQ(thin[0]->I32(16), 1);
    EXPECT_EQ(thin[0]->U32(24), Rgb(0, 132, 0));
    const auto brush = emf.OfType(EMR_CREATEBRUSHINDIRECT);
    ASSERT_EQ(brush.size(), 1u);
    EXPECT_EQ(brush[0]->U32(12), 0u);
    EXPECT_EQ(brush[0]->U32(16), Rgb(0, 132, 0));

    const auto fonts = emf.OfType(EMR_EXTCREATEFONTINDIRECTW);
    ASSERT_EQ(fonts.size(), 3u);
    struct Expected {
        int height;
        const char* face;
        bool heavy;
    };
    const Expected expected[] = {{-10, "Liberation Sans", false},
                                 {-8, "DejaVu Sans", true},
                                 {-16, "DejaVu Sans Mono", false}};
    for (std::size_t k = 0; k < 3; ++k) {
        const EmfRecord& f = *fonts[k];
        // 8 bytes of type and size, 4 of handle and 92 of the wide-character logical font. The
        // font therefore starts at offset 12 with its height, and the face name begins 28 bytes
        // later, at offset 40.
        EXPECT_EQ(f.U32(4), 104u);
        // The fonts appear in the order of their selection though no text was drawn, so the create
        // record is written on selecting, not on first use.
        EXPECT_EQ(f.I32(12), expected[k].height);
        EXPECT_EQ(f.I32(28) >= 700, expected[k].heavy) << expected[k].face;
        // The recorded face is the installed one chosen by the mapper, not the name the caller
        // gave, so that a player looks for the font that was measured.
        EXPECT_EQ(f.Utf16At(40, std::string(expected[k].face).size()), expected[k].face);
        // The name must end in a zero unit. For the 15 letters of "Liberation Sans" that is at 40
        // + 30 = 70.
        EXPECT_EQ(f.U16(40 + 2 * std::string(expected[k].face).size()), 0);
    }

    // The mix mode is recorded, and a fill under it is drawn in copy mode.
    const auto rop = emf.OfType(EMR_SETROP2);
    // One record for the caller's mode, one that switches to copying for the fill, and one that
    // puts the caller's mode back. Without the last, shapes after the fill would no longer invert.
    ASSERT_EQ(rop.size(), 3u);
    EXPECT_EQ(rop[0]->U32(8), 6u);
    EXPECT_EQ(rop[1]->U32(8), 13u);
    EXPECT_EQ(rop[2]->U32(8), 6u);
}

TEST(EmfRecorderState, CloseFinishesOnceAndEmptyRecordingsAreValid) {
    EmfRecorder recorder;
    EXPECT_TRUE(recorder.IsOpen());
    const drawing::EmfPicture picture = recorder.Close();
    EXPECT_FALSE(recorder.IsOpen());
    const EmfRecords emf = Read(picture);
    ASSERT_EQ(emf.records.size(), 3u);
    // Nothing was drawn, so the bounds are empty, again with right and bottom one less than left
    // and top.
    EXPECT_EQ(emf.records.front().RectAt(8), (Rect{0, 0, -1, -1}));
    EXPECT_EQ(emf.records.front().U32(48), picture.Bytes().size());

    recorder.FillSolidRect({0, 0, 10, 10}, Rgb(0, 0, 0));  // ignored once closed
    // The first Close handed over the recording, so a second one returns an empty picture and not
    // the same bytes again.
    EXPECT_TRUE(recorder.Close().IsEmpty());
    EXPECT_GT(recorder.GetTextExtent("still measures").cx, 0);
}

}  // namespace

}  // namespace qv::test
