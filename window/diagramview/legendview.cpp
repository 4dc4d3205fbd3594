/*
 * Shows the gene diagram in a scrolling pane and carries out its commands, from zoom and colours
 * to finding a gene; saving, exporting and printing are passed to m_output. Rows() gives the genes
 * to draw: the document's own, or the family panel's reordered copy. What changes the layout goes
 * through OnUpdate(), a zoom through RelayWidth() and a change of style through
 * InvalidatePicture(), and these mark the picture stale. A queued call or an earlier paint then
 * renders it, which also resets the hover data and the inverted box to match.
 */
#include "diagramview/legendview.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "commands/commandids.h"
#include "picture/diagrampart.h"
#include "diagram/diagramrenderer.h"
#include "diagram/familydrawing.h"
#include "diagram/featurehover.h"
#include "diagram/genecolors.h"
#include "diagram/figurelayout.h"
#include "diagram/zoomsteps.h"
#include "diagramview/legendviewhost.h"
#include "diagramview/legendviewscrollbar.h"
#include "diagramview/renderprogressdialog.h"
#include "dialogs/csetcolordlg.h"
#include "dialogs/csetscaledlg.h"
#include "dialogs/userprompts.h"
#include "qtdrawing/paintersurface.h"
#include "qtdrawing/rastersurface.h"
#include "qtdrawing/textdecoding.h"
#include "model/quorveldoc.h"
#include "dialogs/scaletext.h"

namespace qv {

namespace {

// The zoom combo box's item for 100%.
constexpr int kZoomItem100 = 4;

QString PercentText(int z) {
    return QString::number(z) + QLatin1Char('%');
}

// "1,200": thousands grouped with commas whatever the system's locale, as records are read.
std::string Grouped(int value) {
    // Widened before the sign is dropped, since the lowest int has no positive counterpart in an
    // int.
    std::string digits = std::to_string(value < 0 ? -static_cast<std::int64_t>(value) : value);
    // Works from the right, so the positions still to come do not shift: 1234567 becomes 1234,567
    // at i = 7 and 1,234,567 at i = 4, and i = 1 ends the loop.
    for (std::size_t i = digits.size(); i > 3; i -= 3) {
        digits.insert(i - 3, 1, ',');
    }
    return value < 0 ? "-" + digits : digits;
}

// An element's coordinates in record notation, lower end first: "1,200..1,444".
QString CoordinatesText(int start, int end) {
    return QString::fromStdString(Grouped(std::min(start, end)) + ".." +
                                  Grouped(std::max(start, end)));
}

}  // namespace

// Installs the scroll bars, joins the document's views and ties each command to its handler, with
// an update handler where a menu item shows a check or can be disabled. The destructor leaves the
// document's views again, so the document must outlive the pane.
CLegendView::CLegendView(CQuorvelDoc& doc, LegendViewHost& host, QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_host(host) {
    setFocusPolicy(Qt::StrongFocus);
    // UpdateScrollBars() casts both bars to this class, so they must be in place before its first
    // call.
    setHorizontalScrollBar(new LegendViewScrollBar(Qt::Horizontal, this));
    setVerticalScrollBar(new LegendViewScrollBar(Qt::Vertical, this));
    // Without tracking, Qt sends move events only while a button is down, and the hover would stay
    // silent.
    viewport()->setMouseTracking(true);
    // The window's background shows wherever the diagram does not reach.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);

    m_wndTip.CreateTip(80, 20);
    m_doc.AddView(this);

    OnCommand(ID_PLOT_SCALE, [this] { OnPlotScale(); });
    OnCommand(ID_PLOT_COLOR, [this] { OnPlotColor(); });
    OnCommand(ID_PLOT_FONT, [this] { OnPlotFont(); });
    OnCommand(ID_ZOOM_COMBO, [this] { OnZoomSelChange(); });
    OnCommand(ID_OK, [this] { OnZoomEnter(); });
    OnCommand(ID_PLOT_SAVE_BITMAP, [this] { OnSaveAsBitmap(); });
    OnCommand(ID_PLOT_SAVE_EMF, [this] { OnSaveAsEmf(); });
    OnCommand(ID_PLOT_EXPORT_FIGURE, [this] { OnExportFigure(); });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    OnCommand(ID_PLOT_RESET_STYLE, [this] { OnPlotResetStyle(); });
    OnCommand(ID_VIEW_ZOOM_IN, [this] { OnZoomStep(true); });
    OnCommand(ID_VIEW_ZOOM_OUT, [this] { OnZoomStep(false); });
    OnCommand(ID_VIEW_ZOOM_100, [this] { OnZoomActualSize(); });
    OnCommand(ID_VIEW_ZOOM_FIT, [this] { OnZoomFitWidth(); });
    OnCommand(ID_VIEW_FIT_NAMES, [this] { OnViewFitNames(); });
    // The class name is needed because the view's own OnUpdate(DocumentView*) hides the base's
    // function of that name.
    CommandTarget::OnUpdate(ID_VIEW_FIT_NAMES, [this](CommandUI& ui) {
        ui.Enable();
        ui.SetCheck(m_bFitNames);
    });
    OnCommand(ID_PLOT_SHORTEN_INTRONS, [this] { OnShortenIntrons(); });
    CommandTarget::OnUpdate(ID_PLOT_SHORTEN_INTRONS, [this](CommandUI& ui) {
        ui.Enable();
        ui.SetCheck(m_layout.m_nIntronCap > 0);
    });
    constexpr std::pair<int, RowAlignment> kAlignments[] = {
        {ID_PLOT_ALIGN_ROW, RowAlignment::Row},
        {ID_PLOT_ALIGN_START, RowAlignment::StartCodon},
        {ID_PLOT_ALIGN_STOP, RowAlignment::StopCodon},
        {ID_PLOT_ALIGN_GENOME, RowAlignment::Genome}};
    for (const auto& [id, align] : kAlignments) {
        // The handler keeps its own copy of the alignment, as the table and the loop's names are
        // gone when the command runs.
        OnCommand(id, [this, align = align] {
            m_layout.m_align = align;
            OnUpdate(this);
            // OnUpdate() invalidates only when the rows could be laid out. Asking twice still
            // queues a single render.
            InvalidatePicture();
        });
        CommandTarget::OnUpdate(id, [this, align = align](CommandUI& ui) {
            ui.Enable();
            ui.SetCheck(m_layout.m_align == align);
        });
    }

    OnCommand(ID_PLOT_TREE, [this] { OnPlotTree(); });
    OnCommand(ID_PLOT_FEATURES, [this] { OnPlotFeatures(); });
    OnCommand(ID_PLOT_CLEAR_FAMILY, [this] { OnClearFamily(); });
    // The tree's style, as --cladogram and --support: kept for the next tree too.
    OnCommand(ID_PLOT_TREE_CLADOGRAM, [this] {
        family::FamilyOptions& options = m_familyFiles.options;
        options.treeStyle = options.treeStyle == family::TreeStyle::Cladogram
                                ? family::TreeStyle::Phylogram
                                : family::TreeStyle::Cladogram;
        OnFamilyChanged();
    });
    CommandTarget::OnUpdate(ID_PLOT_TREE_CLADOGRAM, [this](CommandUI& ui) {
        ui.Enable();
        ui.SetCheck(m_familyFiles.options.treeStyle == family::TreeStyle::Cladogram);
    });
    OnCommand(ID_PLOT_TREE_SUPPORT, [this] {
        m_familyFiles.options.supportValues = !m_familyFiles.options.supportValues;
        OnFamilyChanged();
    });
    CommandTarget::OnUpdate(ID_PLOT_TREE_SUPPORT, [this](CommandUI& ui) {
        ui.Enable();
        ui.SetCheck(m_familyFiles.options.supportValues);
    });
    CommandTarget::OnUpdate(ID_PLOT_CLEAR_FAMILY,
                            [this](CommandUI& ui) { ui.Enable(m_familyFiles.Any()); });
    OnCommand(ID_PLOT_GENE_COLORS, [this] { OnPlotGeneColors(); });
    OnCommand(ID_PLOT_CLEAR_GENE_COLORS, [this] { OnClearGeneColors(); });
    CommandTarget::OnUpdate(ID_PLOT_CLEAR_GENE_COLORS, [this](CommandUI& ui) {
        ui.Enable(m_settings.m_pGeneColors != nullptr);
    });
    constexpr std::pair<int, int> kExonNumbers[] = {{ID_PLOT_EXON_NUMBERS_OFF, 0},
                                                    {ID_PLOT_EXON_NUMBERS_CDS, 1},
                                                    {ID_PLOT_EXON_NUMBERS_ALL, 2}};
    for (const auto& [id, numbers] : kExonNumbers) {
        // The numbers change the drawing but not the layout, so a fresh picture is enough.
        OnCommand(id, [this, numbers = numbers] {
            m_settings.m_nExonNumbers = numbers;
            InvalidatePicture();
        });
        CommandTarget::OnUpdate(id, [this, numbers = numbers](CommandUI& ui) {
            ui.Enable();
            ui.SetCheck(m_settings.m_nExonNumbers == numbers);
        });
    }

    UpdateScrollBars();
}

CLegendView::~CLegendView() {
    m_doc.RemoveView(this);
}

void CLegendView::OnInitialUpdate() {
    // A default size to scroll over until there is a layout. The null sender below makes this
    // count as an update from outside, which also starts at the top-left.
    SetScrollSizes(DiagramLayout::kDefaultWidth, DiagramLayout::kDefaultHeight);
    m_pNameFont.reset();
    OnUpdate(nullptr);
}

// The sender decides how much is kept. With `this` the pane lays itself out again and keeps its
// family panel and scroll position; with another sender, null included, the rows count as new, so
// the panel is rebuilt and the view goes back to the top-left. The family must be settled before
// the layout, because Rows() and the width of the tree's column depend on it.
void CLegendView::OnUpdate(DocumentView* sender) {
    QComboBox* combo = ZoomCombo();
    // A flag used once: it is cleared below, so that later updates of the same document keep the
    // zoom, the name font and the family files.
    if (m_doc.m_bNewDocument) {
        m_settings.m_fScale = 1.0f;
        if (combo != nullptr) {
            combo->setCurrentIndex(kZoomItem100);
        }
        ReleasePicture();
        m_pNameFont = DefaultNameFont();
        // A tree and features belong to the document they were drawn with.
        m_familyFiles.Clear();
        m_doc.m_bNewDocument = false;
    }
    // Stands until the layout gives a real size. When the rows' lengths are zero, no case below
    // replaces it.
    SetScrollSizes(DiagramLayout::kDefaultWidth, DiagramLayout::kDefaultHeight);
    // The genes may be new: their boxes are the next render's to set.
    ClearBoxes();
    // The names are decoded again by the next Find(), not here.
    m_bNamesStale = true;
    ClearMark();

    // A new Parse orders the rows after the tree and places the features again; the pane's
    // own re-layout keeps them.
    if (sender != this) {
        // Comes before LayOutRows(), which lays out whatever Rows() gives.
        RebuildFamily();
    }

    // Measured as on the screen: our surfaces all measure at the display's resolution.
    drawing::RasterSurface screen(Size{1, 1});
    const LayoutOutcome outcome = LayOutRows(m_layout, screen);
    switch (outcome) {
        case LayoutOutcome::LaidOut: {
            const Size size = PaneSize();
            SetScrollSizes(size.cx, size.cy);
            InvalidatePicture();
            break;
        }
        case LayoutOutcome::AllLengthsZero:
            break;
        case LayoutOutcome::NoGenes:
            // Nothing to draw: the zoom goes back to 100% and the box is made to say so.
            m_settings.m_fScale = 1.0f;
            if (combo != nullptr) {
                combo->setCurrentIndex(kZoomItem100);
            }
            ReleasePicture();
            break;
    }
    // A new Parse or document starts at the top-left; the pane's own re-layout (a new name
    // font) keeps the place.
    if (sender != this) {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }
}

Point CLegendView::ScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CLegendView::SetScrollSizes(int width, int height) {
    m_sizeTotal = {width, height};
    UpdateScrollBars();
}

// Sets range, page and line step of both bars from the total size and what the viewport shows. It
// has to run after a change of either, as SetScrollSizes() and resizeEvent() see to.
void CLegendView::UpdateScrollBars() {
    const QSize total(m_sizeTotal.cx, m_sizeTotal.cy);
    // The viewport's size once the scroll bars that the total needs are shown.
    QSize shown = viewport()->size();
    const QSize most = maximumViewportSize();
    // True when the total fits in both directions without bars. With room for 800 x 600, a total
    // of 700 x 500 passes and one of 700 x 900 does not.
    if (most.expandedTo(total) == most) {
        shown = most;
    }
    // Steps that fit what is shown: a line is one gene row down and a tenth of the view
    // across; a page is the view less one line, so one line of the last page stays in sight.
    const int lineX = std::max(1, shown.width() / 10);
    // Rows lie one and a half line heights apart: a line height of 20 gives 30.
    const int rowPitch = (3 * m_layout.m_nLineHeight) / 2;
    const int lineY =
        m_layout.HasDrawing() && rowPitch > 0 ? rowPitch : std::max(1, shown.height() / 10);
    auto* h = static_cast<LegendViewScrollBar*>(horizontalScrollBar());
    auto* v = static_cast<LegendViewScrollBar*>(verticalScrollBar());
    h->SetVisibleExtent(shown.width());
    v->SetVisibleExtent(shown.height());
    // A total of 2000 in a view of 800 scrolls from 0 to 1200, with a line of 80 and a page of
    // 720.
    h->setRange(0, std::max(0, total.width() - shown.width()));
    h->setPageStep(std::max(1, shown.width() - lineX));
    h->setSingleStep(lineX);
    v->setRange(0, std::max(0, total.height() - shown.height()));
    v->setPageStep(std::max(1, shown.height() - lineY));
    // Held to the view's height, so that in a very low pane one step does not skip rows unseen.
    v->setSingleStep(std::min(lineY, std::max(1, shown.height())));
}

void CLegendView::ReleasePicture() {
    m_picture.Release();
    ClearBoxes();
    // The screen no longer shows a picture to invert.
    m_rcHighlight = {};
}

// Marks the picture stale and queues a single render, however many changes one command makes. The
// call is queued with the view as its context, so Qt drops it if the view is destroyed first.
void CLegendView::InvalidatePicture() {
    ClearMark();
    m_bPictureValid = false;
    viewport()->update();
    // Rendered as soon as the current command is done, before the paint, where a long render
    // can show its progress; a paint that comes first renders at once, without.
    if (!m_bRenderQueued) {
        m_bRenderQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_bRenderQueued = false;
                // Asked again when the call runs: by then a paint may have rendered, the pane may
                // be hidden or the rows may be gone. The flag is cleared first, so that a change
                // during the render can queue the next one.
                if (!m_bPictureValid && isVisible() && m_doc.m_bParsed && !Rows().empty() &&
                    m_layout.HasDrawing()) {
                    RenderPictureShowingProgress();
                }
            },
            Qt::QueuedConnection);
    }
}

// Takes a new width for the zoom and keeps the height from the last layout.
void CLegendView::RelayWidth() {
    SetScrollSizes(PaneSize().cx, m_sizeTotal.cy);
    InvalidatePicture();
}

drawing::Font CLegendView::CurrentNameFont() const {
    return m_pNameFont.value_or(drawing::Font::System());
}

QComboBox* CLegendView::ZoomCombo() const {
    return m_host.ZoomCombo();
}

void CLegendView::ShowMessage(const char* text) {
    m_host.Messages().Show(text);
}

// From diagram to window pixels: with the view scrolled 300 across, a box at 350 lies at 50.
QRect CLegendView::ToViewport(const Rect& box) const {
    const Point scroll = ScrollPosition();
    return QRect(box.left - scroll.x, box.top - scroll.y, box.Width(), box.Height());
}

void CLegendView::RenderPictureShowingProgress() {
    // Cancel keeps what was drawn so far, until the next change of the picture.
    RenderProgressDialog progress(window(), QStringLiteral("Drawing the diagram..."));
    RenderPicture(&progress);
}

// Draws the whole picture anew. A paint passes no progress; the queued call passes the dialog that
// can stop it.
void CLegendView::RenderPicture(RenderProgress* progress) {
    // The old picture is handed in: its bitmap memory is drawn over when the size is unchanged.
    m_picture = DiagramPicture::Render(Rows(), m_layout, m_settings, CurrentNameFont(),
                                       std::move(m_picture), progress, nullptr, PaneOptions());
    // Set after a stopped render too, or the next paint would start the same render over.
    m_bPictureValid = true;
    // Stopped or not, the hover reads out every row as this render lays it out.
    ClearBoxes();
    m_hoverRows.Set(m_layout, m_settings.m_fScale, Rows().size());
    // The fresh picture carries no inversion, and the boxes may have moved.
    m_rcHighlight = {};
}

void CLegendView::ClearBoxes() {
    m_hoverRows.Clear();
    m_boxes.Clear();
    m_bBoxesMade = false;
}

// Makes the list on the first request and keeps it until ClearBoxes(). The mouse hover searches
// m_hoverRows and does not need it.
const ElementBoxes& CLegendView::Boxes() const {
    if (!m_bBoxesMade) {
        m_hoverRows.StoreBoxes(Rows(), m_boxes);
        m_bBoxesMade = true;
    }
    return m_boxes;
}

// The (0, 0) of the image is the part's top-left corner, which paintEvent() relies on when it sets
// its origin.
QImage CLegendView::PicturePart(const Rect& part) {
    // Too large for one bitmap: the same drawing, limited to what shows.
    return RenderDiagramPart(Rows(), m_layout, m_settings, CurrentNameFont(), part, PaneOptions());
}

// Paints in layers: the picture with its inverted hover box, then the found row's mark, then the
// bands that stay in sight. The bands come last because they cover what scrolled under them.
void CLegendView::paintEvent(QPaintEvent* event) {
    const GeneArray& genes = Rows();
    if (!m_doc.m_bParsed || genes.empty() || m_layout.m_nMaxLength == 0) {
        // Nothing drawn, so nothing shows inverted either.
        m_rcHighlight = {};
        return;
    }
    // Reached when a paint comes before the queued render, which then finds the picture valid and
    // does nothing.
    if (!m_bPictureValid || !m_picture.IsRendered()) {
        RenderPicture();
    }

    const Point scroll = ScrollPosition();
    const Rect whole{0, 0, ClampToInt(m_picture.Width(), 0), ClampToInt(m_picture.Height(), 0)};
    QPainter painter(viewport());
    const double ratio = viewport()->devicePixelRatioF();
    for (const QRect& exposed : event->region()) {
        // With the view scrolled 300 across, an exposed strip 100 wide at 10 asks for 310 to 410
        // of the diagram. The far edges are start plus size, since QRect::right() is one pixel
        // less.
        const Rect wanted{exposed.left() + scroll.x, exposed.top() + scroll.y,
                          exposed.left() + scroll.x + exposed.width(),
                          exposed.top() + scroll.y + exposed.height()};
        const Rect part = Intersect(wanted, whole);
        // Exposed area beyond the diagram keeps the background.
        if (part.IsNull()) {
            continue;
        }
        if (ratio > 1.0) {
            // A high-density screen: the part drawn afresh at the screen's pixels, so that text
            // and lines are as sharp as the window's own; the hover box stays in diagram pixels.
            QImage sharp = PaintedPart(part, ratio);
            const Rect inverted = Intersect(m_rcHighlight, part);
            if (!inverted.IsNull()) {
                // Rounded outwards to screen pixels: at a ratio of 1.5, a box 10 from the part's
                // left and 21 wide starts at 15 and is 32 wide. The intersection keeps the writes
                // below inside the image, and it is empty when the image has no pixels.
                const QRect cells =
                    QRect(static_cast<int>(std::floor((inverted.left - part.left) * ratio)),
                          static_cast<int>(std::floor((inverted.top - part.top) * ratio)),
                          static_cast<int>(std::ceil(inverted.Width() * ratio)),
                          static_cast<int>(std::ceil(inverted.Height() * ratio)))
                        .intersected(QRect(QPoint(0, 0), sharp.size()));
                for (int y = cells.top(); y <= cells.bottom(); ++y) {
                    auto* row = reinterpret_cast<QRgb*>(sharp.scanLine(y));
                    for (int x = cells.left(); x <= cells.right(); ++x) {
                        // Flips red, green and blue and leaves the top byte as it is.
                        row[x] ^= 0x00ffffffu;
                    }
                }
            }
            painter.drawImage(QPoint(part.left - scroll.x, part.top - scroll.y), sharp);
            continue;
        }
        // The source image and the diagram point at its (0, 0).
        QImage band;
        // The picture's bitmap holds the whole diagram, so its origin is (0, 0). Without one, just
        // the part is drawn and the origin moves to its corner, so the same subtraction serves
        // both.
        const QImage* source = &m_picture.Bitmap();
        Point origin{0, 0};
        if (!m_picture.HasBitmap()) {
            band = PicturePart(part);
            source = &band;
            origin = {part.left, part.top};
        }
        const QPoint target(part.left - scroll.x, part.top - scroll.y);
        painter.drawImage(
            target, *source,
            QRect(part.left - origin.x, part.top - origin.y, part.Width(), part.Height()));
        // The hover inversion lives on the window only: drawn over the copy, never into it.
        const Rect inverted = Intersect(m_rcHighlight, part);
        if (!inverted.IsNull()) {
            QImage cells = source->copy(inverted.left - origin.x, inverted.top - origin.y,
                                        inverted.Width(), inverted.Height());
            cells.invertPixels();
            painter.drawImage(QPoint(inverted.left - scroll.x, inverted.top - scroll.y), cells);
        }
    }
    // So does the row the last find marked.
    if (m_markedGene) {
        const QRect band = ToViewport(GeneRowBand(*m_markedGene));
        QColor fill = palette().color(QPalette::Highlight);
        // Mostly transparent, so the row can still be read through the mark.
        fill.setAlpha(60);
        painter.fillRect(band, fill);
        painter.setPen(palette().color(QPalette::Highlight));
        // A one-pixel pen draws the right and bottom edges just outside the rectangle, hence the
        // -1.
        painter.drawRect(band.adjusted(0, 0, -1, -1));
    }
    PaintFrozenBands(painter, ratio);
}

int CLegendView::FrozenNameWidth() const {
    return m_layout.HasDrawing() ? m_layout.m_nNameWidth : 0;
}

int CLegendView::FrozenRulerHeight() const {
    if (!m_layout.HasDrawing()) {
        return 0;
    }
    // Down to the top of the first row's band.
    const RenderMeasures m = RenderMeasures::Of(m_layout, m_settings.m_fScale, drawing::Font{}, 0);
    // Half of the gap above the first row belongs to that row: with the row at 60, a pitch of 30
    // and a line height of 20, the ruler band ends at 55.
    return std::max(0, m.firstRowY - (m.pitch - m_layout.m_nLineHeight) / 2);
}

// The inverse of GeneRowBand(), in diagram pixels. With the first row at 60, a pitch of 30 and a
// line height of 20 the bands start at 55, so y = 120 gives 65 / 30, row 2.
std::optional<std::size_t> CLegendView::RowAt(int y) const {
    const RenderMeasures m = RenderMeasures::Of(m_layout, m_settings.m_fScale, drawing::Font{}, 0);
    const std::int64_t top = std::int64_t{m.firstRowY} - (m.pitch - m_layout.m_nLineHeight) / 2;
    // Refused before the division, which would round a y just above the first band to 0 and so to
    // the first row.
    if (m.pitch <= 0 || y < top) {
        return std::nullopt;
    }
    const auto row = static_cast<std::size_t>((y - top) / m.pitch);
    if (row >= Rows().size()) {
        return std::nullopt;
    }
    return row;
}

// Draws a part of the diagram with its corner at `target`, from the sharpest source at hand: drawn
// afresh on a dense screen, else copied from the bitmap, else rendered for this part.
void CLegendView::DrawPart(QPainter& painter, const Rect& part, QPoint target, double ratio) {
    const Rect whole{0, 0, ClampToInt(m_picture.Width(), 0), ClampToInt(m_picture.Height(), 0)};
    const Rect shown = Intersect(part, whole);
    if (shown.IsNull()) {
        return;
    }
    // Moves the target by what the clipping cut off on the left and at the top, so that the rest
    // stays in place.
    target += QPoint(shown.left - part.left, shown.top - part.top);
    if (ratio > 1.0) {
        painter.drawImage(target, PaintedPart(shown, ratio));
    } else if (m_picture.HasBitmap()) {
        painter.drawImage(target, m_picture.Bitmap(),
                          QRect(shown.left, shown.top, shown.Width(), shown.Height()));
    } else {
        painter.drawImage(target, PicturePart(shown));
    }
}

// Keeps the names and the top ruler in view. The names band is taken from the diagram's left edge
// at the current height, the ruler band from its top at the current column.
void CLegendView::PaintFrozenBands(QPainter& painter, double ratio) {
    const Point scroll = ScrollPosition();
    const int names = FrozenNameWidth();
    const int ruler = FrozenRulerHeight();
    const int width = viewport()->width();
    const int height = viewport()->height();
    painter.setPen(palette().color(QPalette::Mid));
    // At the left edge the picture itself already shows the names where the band would.
    if (scroll.x > 0 && names > 0) {
        DrawPart(painter, Rect{0, scroll.y, names, scroll.y + height}, QPoint(0, 0), ratio);
        painter.drawLine(names, 0, names, height);
    }
    if (scroll.y > 0 && ruler > 0) {
        DrawPart(painter, Rect{scroll.x, 0, scroll.x + width, ruler}, QPoint(0, 0), ratio);
        // The ruler band has just covered the corner with what scrolled under the names, so the
        // corner is drawn once more, together with its piece of the dividing line.
        if (scroll.x > 0 && names > 0) {
            DrawPart(painter, Rect{0, 0, names, ruler}, QPoint(0, 0), ratio);
            painter.drawLine(names, 0, names, ruler);
        }
        painter.drawLine(0, ruler, width, ruler);
    }
}

void CLegendView::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(event->position().toPoint());
    QAbstractScrollArea::mouseMoveEvent(event);
}

// Answers the pointer with a tip, a status message, coordinates and an inverted box. The frozen
// names are tried first, then the features, then the exons and introns; with none of them under
// the pointer, everything is put back to rest.
void CLegendView::OnMouseMove(QPoint client) {
    const QPoint screen = viewport()->mapToGlobal(client);
    const Point scroll = ScrollPosition();
    const Point at{client.x() + scroll.x, client.y() + scroll.y};

    // The bands that stay in sight cover what scrolled under them.
    const bool overRuler = scroll.y > 0 && client.y() < FrozenRulerHeight();
    // Holds without scrolling too, as the column can cut a name at rest. Where the two bands
    // cross, the ruler wins.
    const bool overNames = !overRuler && m_doc.m_bParsed && client.x() < FrozenNameWidth();
    if (overNames) {
        // Below the last row there is no name, and the move falls through to the part that clears
        // the read-out.
        if (const std::optional<std::size_t> row = RowAt(at.y)) {
            // The whole name, which the column may cut.
            if (!m_rcHighlight.IsNull()) {
                viewport()->update(ToViewport(m_rcHighlight));
                m_rcHighlight = {};
            }
            const std::string& name = Rows()[*row].m_strName;
            m_wndTip.ShowWholeText(screen.x() + 5, screen.y() + 25, name);
            m_host.SetMessageText(drawing::DecodeText(name));
            m_host.SetCoordinatesText(QString());
            return;
        }
    }
    // A feature is drawn over its exon: its read-out comes first.
    if (m_familyPanel && m_hoverRows.IsSet() && !overRuler && !overNames) {
        if (const std::optional<FeatureHover> feature =
                FindFeatureAt(Rows(), *m_familyPanel, m_layout, m_settings.m_fScale, at)) {
            ShowFeatureReadOut(*feature, screen);
            return;
        }
    }
    // Over a band the search is skipped, because the element at that place is hidden beneath it.
    const std::optional<HoverHit> hit =
        overRuler || overNames ? std::nullopt : m_hoverRows.Find(Rows(), at);
    if (!hit) {
        if (!m_rcHighlight.IsNull()) {
            viewport()->update(ToViewport(m_rcHighlight));
            m_rcHighlight = {};
        }
        m_wndTip.HideTip();
        m_host.SetMessageText(QStringLiteral("Ready"));
        m_host.SetCoordinatesText(QString());
        return;
    }

    // Staying within one box redraws nothing, so the box does not flicker.
    if (hit->box != m_rcHighlight) {
        if (!m_rcHighlight.IsNull()) {
            viewport()->update(ToViewport(m_rcHighlight));
        }
        m_rcHighlight = hit->box;
        viewport()->update(ToViewport(m_rcHighlight));
    }
    const std::string length = std::to_string(hit->length);
    m_wndTip.ShowTip(screen.x() + 5, screen.y() + 25, length);

    const GeneStruct& gene = Rows()[hit->gene];
    std::string status = gene.m_strName;
    // These pieces are read out without a number, so their coordinates come from the hit and not
    // from the gene's lists.
    if (hit->kind == HoverHit::Kind::Utr5 || hit->kind == HoverHit::Kind::Utr3 ||
        hit->kind == HoverHit::Kind::UtrIntron || hit->kind == HoverHit::Kind::NonCodingExon) {
        status += hit->kind == HoverHit::Kind::Utr5            ? " : 5' UTR ("
                  : hit->kind == HoverHit::Kind::Utr3          ? " : 3' UTR ("
                  : hit->kind == HoverHit::Kind::NonCodingExon ? " : non-coding exon ("
                                                               : " : UTR intron (";
        status += length + ')';
        m_host.SetMessageText(drawing::DecodeText(status));
        m_host.SetCoordinatesText(CoordinatesText(hit->start, hit->end));
        return;
    }
    // Put together as "geneA : Exon3(245)", with the number and then the length.
    status += hit->kind == HoverHit::Kind::Exon ? " : Exon" : " : Intron";
    status += std::to_string(hit->number);
    status += '(' + length + ')';
    m_host.SetMessageText(drawing::DecodeText(status));
    // The number counts from 1 and the lists from 0: exon 3 is m_ExonList[2].
    const auto element = static_cast<std::size_t>(hit->number - 1);
    if (hit->kind == HoverHit::Kind::Exon) {
        const Exon& exon = gene.m_ExonList[element];
        m_host.SetCoordinatesText(CoordinatesText(exon.m_nStart, exon.m_nEnd));
    } else {
        const Intron& intron = gene.m_IntronList[element];
        m_host.SetCoordinatesText(CoordinatesText(intron.m_nStart, intron.m_nEnd));
    }
}

// Inverts the feature's box through the same member as the exon hover, so a single box is inverted
// at a time. Moving within one box repaints nothing but still moves the tip.
void CLegendView::ShowFeatureReadOut(const FeatureHover& feature, QPoint screen) {
    if (feature.box != m_rcHighlight) {
        if (!m_rcHighlight.IsNull()) {
            viewport()->update(ToViewport(m_rcHighlight));
        }
        m_rcHighlight = feature.box;
        viewport()->update(ToViewport(m_rcHighlight));
    }
    const family::FeaturePlacement& placement = feature.feature->placement;
    const std::string range = "aa " + Grouped(static_cast<int>(placement.aaStart)) + "-" +
                              Grouped(static_cast<int>(placement.aaEnd));
    m_wndTip.ShowWholeText(screen.x() + 5, screen.y() + 25, feature.feature->name + ", " + range);
    // "geneA : PF00069 Pkinase, aa 12-250", and the piece's bases on the record.
    const std::string status =
        Rows()[feature.row].m_strName + " : " + feature.feature->name + ", " + range;
    m_host.SetMessageText(drawing::DecodeText(status));
    m_host.SetCoordinatesText(CoordinatesText(static_cast<int>(feature.piece->recordStart),
                                              static_cast<int>(feature.piece->recordEnd)));
}

void CLegendView::keyPressEvent(QKeyEvent* event) {
    ClearMark();
    // Home and End go to the top and the bottom of the diagram, with or without Ctrl; the
    // page and arrow keys are the scroll area's.
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
        const bool end = event->key() == Qt::Key_End;
        QScrollBar* v = verticalScrollBar();
        v->setValue(end ? v->maximum() : v->minimum());
        horizontalScrollBar()->setValue(0);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CLegendView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CLegendView::scrollContentsBy(int dx, int dy) {
    // The window moves what it shows; only the uncovered strip is painted, from the picture,
    // and the bands that stay in sight, which the move took along.
    viewport()->scroll(dx, dy);
    const Point scroll = ScrollPosition();
    // The second test matters on the way back to 0, when the band disappears and its old pixels
    // must go. The extra pixel of width covers the dividing line.
    if (scroll.x > 0 || dx != 0) {
        viewport()->update(QRect(0, 0, FrozenNameWidth() + 1, viewport()->height()));
    }
    if (scroll.y > 0 || dy != 0) {
        viewport()->update(QRect(0, 0, viewport()->width(), FrozenRulerHeight() + 1));
    }
}

void CLegendView::hideEvent(QHideEvent* event) {
    // The tip floats above every window: with the pane put away (the text pane shown
    // instead) it would point at nothing. Leaving the pane with the pointer keeps it.
    m_wndTip.HideTip();
    QAbstractScrollArea::hideEvent(event);
}

void CLegendView::mousePressEvent(QMouseEvent* event) {
    ClearMark();
    QAbstractScrollArea::mousePressEvent(event);
}

// Without Ctrl the wheel scrolls. With Ctrl it zooms, and the place under the pointer is held by a
// new horizontal scroll position.
void CLegendView::wheelEvent(QWheelEvent* event) {
    ClearMark();
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
    // A step per notch; fine-grained wheels and touchpads add up to one.
    m_nWheelAngle += event->angleDelta().y();
    // Three touchpad deltas of 40 make the 120 of a step. The sum then starts from 0, so one event
    // gives one step at most.
    if (std::abs(m_nWheelAngle) < QWheelEvent::DefaultDeltasPerStep) {
        return;
    }
    const bool up = m_nWheelAngle > 0;
    m_nWheelAngle = 0;
    const float before = m_settings.m_fScale;
    // Read before the zoom, since the new range may cut the bar's value.
    const int scrollX = horizontalScrollBar()->value();
    OnZoomStep(up);
    // At the end of the list the scale stays the same, and so does the view. The bar is set after
    // OnZoomStep(), once its range fits the new width.
    if (m_settings.m_fScale != before) {
        const int pointerX = static_cast<int>(event->position().x());
        horizontalScrollBar()->setValue(
            qv::AnchoredScrollX(m_layout, pointerX, scrollX, before, m_settings.m_fScale));
    }
}

void CLegendView::ClearMark() {
    if (m_markedGene) {
        m_markedGene.reset();
        viewport()->update();
    }
}

// In diagram pixels: with the first row at 60, a pitch of 30 and a line height of 20, gene 2 has
// the band 115 to 145. It is worked out in 64 bits and then clamped, as many rows can exceed an
// int.
Rect CLegendView::GeneRowBand(std::size_t gene) const {
    const RenderMeasures m = RenderMeasures::Of(m_layout, m_settings.m_fScale, drawing::Font{}, 0);
    // The row's share of the pitch, half of the gap above it and half below.
    const std::int64_t top = std::int64_t{m.firstRowY} + static_cast<std::int64_t>(gene) * m.pitch -
                             (m.pitch - m_layout.m_nLineHeight) / 2;
    const auto clamp = [](std::int64_t v) { return ClampToInt(v); };
    return Rect{0, clamp(top), std::max(m_sizeTotal.cx, 1), clamp(top + m.pitch)};
}

// Starts from the row marked last, so repeated calls step through the matches. A miss clears the
// mark, and so do a key, a click, the wheel and a new picture.
qv::search::FindOutcome CLegendView::Find(const QString& text, qv::search::FindStep step) {
    const GeneArray& genes = Rows();
    if (!m_doc.m_bParsed || genes.empty() || !m_layout.HasDrawing()) {
        return qv::search::FindOutcome::NotFound;
    }
    // Decoding the names is put off to the first search after an update and serves the ones that
    // follow.
    if (m_bNamesStale) {
        QStringList names;
        names.reserve(static_cast<qsizetype>(genes.size()));
        for (const GeneStruct& gene : genes) {
            names.append(drawing::DecodeText(gene.m_strName));
        }
        m_geneFinder.SetNames(std::move(names));
        m_bNamesStale = false;
    }
    const qv::search::GeneFinder::Result found = m_geneFinder.Find(text, step, m_markedGene);
    if (!found.row) {
        ClearMark();
        return qv::search::FindOutcome::NotFound;
    }
    m_markedGene = found.row;
    // The view moves under the pointer: the tip would point at another element.
    m_wndTip.HideTip();
    // Scroll the row into view, to the middle when it was out of sight, with its name shown.
    const Rect band = GeneRowBand(*found.row);
    QScrollBar* v = verticalScrollBar();
    const int shown = viewport()->height();
    // A row already in sight does not move the view. Otherwise, in a view of 600, a row 30 high at
    // 1500 scrolls to 1500 - 285 = 1215, the middle.
    if (band.top < v->value() || band.bottom > v->value() + shown) {
        v->setValue(band.top - std::max(0, (shown - band.Height()) / 2));
    }
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    return found.wrapped ? qv::search::FindOutcome::FoundWrapped : qv::search::FindOutcome::Found;
}

void CLegendView::OnZoomSelChange() {
    QComboBox* combo = ZoomCombo();
    if (combo == nullptr) {
        return;
    }
    const int index = combo->currentIndex();
    const QString item = index >= 0 ? combo->itemText(index) : QString();
    // Reads the number in front, so "150%" gives 150 and a scale of 1.5. Without a selection the
    // text is empty and ends in the message.
    const std::optional<int> z = ReadLeadingInt(item.toStdString());
    if (!z) {
        ShowMessage("Getting scale data error!");
        return;
    }
    m_settings.m_fScale = static_cast<float>(*z / 100.0);
    RelayWidth();
}

// Takes the text as typed, from 10 to 1000 percent. A refused entry leaves the scale as it was; an
// accepted one is rewritten with its percent sign, and the focus goes to the diagram.
void CLegendView::OnZoomEnter() {
    QComboBox* combo = ZoomCombo();
    if (combo == nullptr) {
        return;
    }
    const std::optional<int> z = ReadZoomEntry(combo->currentText().toStdString());
    if (!z) {
        ShowMessage("Input scale data error!");
        return;
    }
    if (*z < 10 || *z > 1000) {
        ShowMessage("Scale value must be integer between 10 and 1000!");
        return;
    }
    m_settings.m_fScale = static_cast<float>(*z / 100.0);
    combo->setEditText(PercentText(*z));
    setFocus();
    RelayWidth();
}

// The shared way to a list item for the zoom steps and 100%; an index outside the list does
// nothing.
void CLegendView::PickZoomItem(int index) {
    QComboBox* combo = ZoomCombo();
    if (combo == nullptr || index < 0 || index >= combo->count()) {
        return;
    }
    combo->setCurrentIndex(index);
    // The same item may be current with another zoom typed over it.
    combo->setEditText(combo->itemText(index));
    OnZoomSelChange();
}

void CLegendView::OnZoomStep(bool up) {
    QComboBox* combo = ZoomCombo();
    if (combo == nullptr) {
        return;
    }
    // The steps are the zoom box's own items, as the list shows them.
    std::vector<int> list;
    // Runs beside `list`, so that an item without a number, which is left out of both, does not
    // shift the step's index.
    std::vector<int> items;
    for (int i = 0; i < combo->count(); ++i) {
        if (const std::optional<int> z = ReadLeadingInt(combo->itemText(i).toStdString())) {
            list.push_back(*z);
            items.push_back(i);
        }
    }
    if (const std::optional<std::size_t> step = qv::NextZoomStep(list, m_settings.m_fScale, up)) {
        PickZoomItem(items[*step]);
    }
}

void CLegendView::OnZoomActualSize() {
    PickZoomItem(kZoomItem100);
}

int CLegendView::AvailableWidth() const {
    int width = maximumViewportSize().width();
    // A diagram taller than the pane brings the vertical scroll bar, which takes its width.
    if (m_sizeTotal.cy > maximumViewportSize().height()) {
        width -= verticalScrollBar()->sizeHint().width();
    }
    return width;
}

void CLegendView::OnShortenIntrons() {
    // The rows' boxes follow (the hover still reads each intron's true length); the rulers give
    // way to a scale bar while it is on.
    m_layout.m_nIntronCap = m_layout.m_nIntronCap > 0 ? 0 : kShortIntronLength;
    // Laid out again: rows lined up at a codon lead by what they draw before it, shortened.
    OnUpdate(this);
    InvalidatePicture();
}

// Writes the percentage into the box and takes the same way as a typed entry, limits included.
void CLegendView::OnZoomFitWidth() {
    QComboBox* combo = ZoomCombo();
    if (combo == nullptr || !m_layout.HasDrawing()) {
        return;
    }
    combo->setEditText(PercentText(qv::FitWidthPercent(m_layout, Rows(), AvailableWidth())));
    OnZoomEnter();
}

// The dialog edits a copy of the scale, so Cancel leaves it alone. The box is rewritten either
// way: 1.25 shows as "125%".
void CLegendView::OnPlotScale() {
    QComboBox* combo = ZoomCombo();
    CSetScaleDlg dlg(m_host.Messages(), window());
    dlg.m_fScale = m_settings.m_fScale;
    if (m_host.Prompts().RunModal(dlg) == QDialog::Accepted) {
        m_settings.m_fScale = dlg.m_fScale;
    }
    if (combo != nullptr) {
        combo->setEditText(PercentText(RoundToPixels(m_settings.m_fScale * 100.0f)));
    }
    RelayWidth();
}

void CLegendView::OnPlotFont() {
    const std::optional<drawing::Font> chosen =
        m_host.Prompts().ChooseFont(window(), CurrentNameFont());
    if (chosen) {
        m_pNameFont = *chosen;
    }
    // The name column is measured with the font, so the rows are laid out again and not just
    // redrawn.
    OnUpdate(this);
}

// Copies the colours and phase settings to the dialog and back, field by field, so a new one needs
// a line on both sides. Settings outside the dialog, such as the scale and the exon numbers, stay
// untouched, and the host hears of the style on OK alone.
void CLegendView::OnPlotColor() {
    CSetColorDlg dlg(m_host.Prompts(), m_host.Messages(), window());
    dlg.m_clrExon = m_settings.m_clrExon;
    dlg.m_clrIntron = m_settings.m_clrIntron;
    dlg.m_clrPhase0 = m_settings.m_clrPhase0;
    dlg.m_clrPhase1 = m_settings.m_clrPhase1;
    dlg.m_clrPhase2 = m_settings.m_clrPhase2;
    dlg.m_clrUtr = m_settings.m_clrUtr;
    dlg.m_clrUtrIntron = m_settings.m_clrUtrIntron;
    dlg.m_bShowPhase = m_settings.m_bShowPhase ? 1 : 0;
    dlg.m_nPhaseAlign = m_settings.m_nPhaseAlign;
    if (m_host.Prompts().RunModal(dlg) == QDialog::Accepted) {
        m_settings.m_clrExon = dlg.m_clrExon;
        m_settings.m_clrIntron = dlg.m_clrIntron;
        m_settings.m_clrPhase0 = dlg.m_clrPhase0;
        m_settings.m_clrPhase1 = dlg.m_clrPhase1;
        m_settings.m_clrPhase2 = dlg.m_clrPhase2;
        m_settings.m_clrUtr = dlg.m_clrUtr;
        m_settings.m_clrUtrIntron = dlg.m_clrUtrIntron;
        m_settings.m_bShowPhase = dlg.m_bShowPhase != 0;
        m_settings.m_nPhaseAlign = dlg.m_nPhaseAlign;
        m_host.StyleChanged(m_settings);
    }
    InvalidatePicture();
}

// Takes the given style whole except for the zoom, which belongs to this pane.
void CLegendView::SetStyle(const DiagramSettings& style) {
    const float scale = m_settings.m_fScale;
    m_settings = style;
    m_settings.m_fScale = scale;
    InvalidatePicture();
}

RenderOptions CLegendView::PaneOptions() const {
    RenderOptions options;
    options.fitNames = m_bFitNames;
    return WithFamily(options);
}

// Row numbers from the hover, the find and the layout are indices into this list, not into the
// document's when a family is shown. The reference follows the panel, so do not keep it across
// RebuildFamily().
const GeneArray& CLegendView::Rows() const {
    return m_familyPanel ? m_familyRows : m_doc.m_GeneArray;
}

RenderOptions CLegendView::WithFamily(RenderOptions options) const {
    if (m_familyPanel) {
        // Points into m_familyPanel, so the options must not outlive the next RebuildFamily().
        options.family = &*m_familyPanel;
        options.nameLeft = m_familyPanel->HasTree() ? TreeColumnWidth(m_layout.m_nLineHeight) : 0;
    }
    return options;
}

// Works on the layout it is given, so that LayoutAligned() can measure a copy. The tree's column
// is added before the names are fitted, and its width is passed along so that the fitting can
// allow for it.
LayoutOutcome CLegendView::LayOutRows(DiagramLayout& layout, drawing::Surface& measure) const {
    const LayoutOutcome outcome =
        UpdateLayout(layout, Rows(), m_doc.m_bParsed, CurrentNameFont(), measure);
    if (outcome == LayoutOutcome::LaidOut) {
        // The tree's room left of the names is part of the name column, as on the command line.
        const int tree =
            m_familyPanel && m_familyPanel->HasTree() ? TreeColumnWidth(layout.m_nLineHeight) : 0;
        layout.m_nNameWidth += tree;
        if (m_bFitNames) {
            FitNameColumn(layout, Rows(), CurrentNameFont(), measure, tree);
        }
    }
    return outcome;
}

// Gives a layout for another alignment without disturbing the pane's; the pane's own alignment
// comes back as a plain copy.
DiagramLayout CLegendView::LayoutAligned(RowAlignment align) const {
    if (align == m_layout.m_align || !m_layout.HasDrawing()) {
        return m_layout;
    }
    DiagramLayout layout = m_layout;
    layout.m_align = align;
    drawing::RasterSurface screen(Size{1, 1});
    LayOutRows(layout, screen);
    return layout;
}

Size CLegendView::PaneSize() const {
    const GeneArray& rows = Rows();
    std::int64_t width = DiagramWidth(rows, m_layout, m_settings.m_fScale);
    std::int64_t height = m_layout.Height(rows.size());
    if (m_familyPanel) {
        // The features' key under the bottom ruler.
        drawing::RasterSurface screen(Size{1, 1});
        const Size figure =
            FigureSize(m_layout, rows, m_settings, CurrentNameFont(), PaneOptions(), screen);
        // The larger of the two in each direction, so the features' key can add room but not take
        // it.
        width = std::max<std::int64_t>(width, figure.cx);
        height = std::max<std::int64_t>(height, figure.cy);
    }
    return {ClampToInt(width, 0), ClampToInt(height, 0)};
}

// Drops the old panel first, so without files or parsed genes the pane falls back on the
// document's rows. The messages are passed on even when there are none, so that the list can be
// emptied.
void CLegendView::RebuildFamily() {
    m_familyPanel.reset();
    m_familyRows.clear();
    std::vector<family::FamilyMessage> messages;
    if (m_familyFiles.Any() && m_doc.m_bParsed && !m_doc.m_GeneArray.empty()) {
        m_familyPanel = m_familyFiles.Build(m_doc.m_GeneArray, m_familyRows, messages);
    }
    ListFamilyMessages(messages);
}

// Names the files of the last call as well as the current ones. After a.nwk gives way to b.nwk the
// host gets both names but no rows for a.nwk, and so learns that its old messages are done with.
void CLegendView::ListFamilyMessages(const std::vector<family::FamilyMessage>& messages) {
    QStringList files = m_familySources;
    m_familySources = m_familyFiles.SourceNames();
    files.append(m_familySources);
    std::vector<LegendViewHost::FileMessage> rows;
    rows.reserve(messages.size());
    for (const family::FamilyMessage& message : messages) {
        rows.push_back({QString::fromStdString(message.file), static_cast<int>(message.line),
                        drawing::DecodeText(message.text)});
    }
    m_host.ListFileMessages(files, rows);
}

void CLegendView::OnPlotTree() {
    UserPrompts::FileRequest request;
    request.title = QStringLiteral("Tree");
    request.filters = {QStringLiteral("Newick Trees (*.nwk *.newick *.tree *.tre *.treefile)"),
                       QStringLiteral("All Files (*)")};
    const UserPrompts::FileAnswer answer = m_host.Prompts().GetOpenFileName(window(), request);
    if (answer.path.isEmpty()) {
        return;
    }
    if (const FamilyFiles::Failure failed = m_familyFiles.LoadTree(answer.path)) {
        m_host.Messages().Show(failed->file + ": " + failed->text);
        return;
    }
    OnFamilyChanged();
}

void CLegendView::OnPlotFeatures() {
    UserPrompts::FileRequest request;
    request.title = QStringLiteral("Features");
    request.filters = {QStringLiteral("Feature Files (*.domtbl *.domtblout *.tsv *.txt *.xml)"),
                       QStringLiteral("All Files (*)")};
    const QStringList paths = m_host.Prompts().GetOpenFileNames(window(), request);
    if (paths.isEmpty()) {
        return;
    }
    // Only a plain table can count other than amino acids: asked for when there is one.
    family::FeatureCoords coords = family::FeatureCoords::Aa;
    // Stops at the first plain table; the one answer then holds for the plain tables among the
    // chosen files. Cancelling it gives up the whole selection.
    if (std::any_of(paths.begin(), paths.end(), &FamilyFiles::HasPlainCoordinates)) {
        const std::optional<int> chosen = m_host.Prompts().ChooseItem(
            window(), request.title, QStringLiteral("The plain table's positions count:"),
            {QStringLiteral("Amino acids (aa)"), QStringLiteral("CDS bases (cds)"),
             QStringLiteral("Record positions (genome)")},
            0);
        if (!chosen) {
            return;
        }
        coords = *chosen == 1   ? family::FeatureCoords::Cds
                 : *chosen == 2 ? family::FeatureCoords::Genome
                                : family::FeatureCoords::Aa;
    }
    if (const FamilyFiles::Failure failed = m_familyFiles.AddFeatures(paths, coords)) {
        m_host.Messages().Show(failed->file + ": " + failed->text);
        return;
    }
    OnFamilyChanged();
}

void CLegendView::OnClearFamily() {
    m_familyFiles.Clear();
    OnFamilyChanged();
}

// The panel is rebuilt here because OnUpdate() leaves it alone when the pane is the sender, which
// in turn keeps the scroll position.
void CLegendView::OnFamilyChanged() {
    RebuildFamily();
    OnUpdate(this);
}

void CLegendView::OnPlotGeneColors() {
    UserPrompts::FileRequest request;
    request.title = QStringLiteral("Gene Colors");
    request.filters = {QStringLiteral("Colour Tables (*.tsv *.txt)"),
                       QStringLiteral("All Files (*)")};
    const UserPrompts::FileAnswer answer = m_host.Prompts().GetOpenFileName(window(), request);
    if (answer.path.isEmpty()) {
        return;
    }
    const std::string name = QFileInfo(answer.path).fileName().toStdString();
    QFile file(answer.path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_host.Messages().Show(name + ": cannot be read: " + file.errorString().toStdString());
        return;
    }
    std::string error;
    // Parsed before a setting changes, so a bad table leaves the current colours as they are.
    std::optional<GeneColors> colors = GeneColors::Parse(file.readAll().toStdString(), error);
    if (!colors) {
        m_host.Messages().Show(name + ": " + error);
        return;
    }
    // The kinds' colours (@exon, @intron, ...) are colours as the Color dialog sets them.
    colors->ApplyKinds(m_settings);
    // Moved away last, since ApplyKinds() above still needs the table. Being shared and constant,
    // one table serves the copies of the settings.
    m_settings.m_pGeneColors = std::make_shared<const GeneColors>(std::move(*colors));
    m_host.StyleChanged(m_settings);
    InvalidatePicture();
}

void CLegendView::OnClearGeneColors() {
    // Drops the table alone: colours that ApplyKinds() wrote into the settings stay.
    m_settings.m_pGeneColors.reset();
    InvalidatePicture();
}

void CLegendView::OnViewFitNames() {
    m_bFitNames = !m_bFitNames;
    // The width of the name column is part of the layout, so a redraw alone would not do.
    OnUpdate(this);
}

void CLegendView::OnPlotResetStyle() {
    SetStyle(DiagramSettings{});
    m_host.StyleChanged(m_settings);
}

void CLegendView::OnSaveAsEmf() {
    m_output.SaveAsEmf();
}

void CLegendView::OnSaveAsBitmap() {
    m_output.SaveAsBitmap();
}

void CLegendView::OnExportFigure() {
    m_output.ExportFigure();
}

void CLegendView::OnFilePrint() {
    m_output.Print();
}

void CLegendView::OnFilePrintPreview() {
    m_output.PrintPreview();
}

bool CLegendView::PrintTo(QPrinter& printer) {
    return m_output.PrintTo(printer);
}

QImage CLegendView::PaintedPart(const Rect& part, double ratio) {
    const int width = static_cast<int>(std::ceil(part.Width() * ratio));
    const int height = static_cast<int>(std::ceil(part.Height() * ratio));
    // Four bytes a pixel, which paintEvent() counts on when it inverts pixels as QRgb values.
    QImage image(width, height, QImage::Format_RGB32);
    // An image that could not be allocated goes back empty, and drawing it paints nothing.
    if (image.isNull()) {
        return image;
    }
    image.fill(Qt::white);
    {
        // In a block of its own, so that the painter has finished with the image before its pixel
        // ratio is set.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.scale(ratio, ratio);
        // Comes after the scaling, so the shift is in diagram pixels and the renderer can keep its
        // own coordinates.
        painter.translate(-part.left, -part.top);
        drawing::PainterSurface surface(painter);
        RenderDiagram(surface, Rows(), m_layout, m_settings, CurrentNameFont(), PaneOptions(),
                      part);
    }
    // Tells Qt that the pixels are denser, so the image covers the part's size in the window and
    // is not drawn enlarged.
    image.setDevicePixelRatio(ratio);
    return image;
}

}  // namespace qv
