#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QAbstractScrollArea>
#include <QImage>

#include "commands/commandtarget.h"
#include "common/geometry.h"
#include "diagram/diagramlayout.h"
#include "picture/diagrampicture.h"
#include "diagram/diagramsettings.h"
#include "diagram/elementboxes.h"
#include "diagram/featurehover.h"
#include "diagram/hoverrows.h"
#include "diagramview/diagramoutput.h"
#include "diagramview/familyfiles.h"
#include "dialogs/c_colortooltip.h"
#include "drawing/surface.h"
#include "model/documentview.h"
#include "search/findtarget.h"
#include "search/genefinder.h"

class QComboBox;
class QPainter;
class QPrinter;

namespace qv {

class CQuorvelDoc;
class LegendViewHost;

// The diagram pane: a scrolling view of the document's parsed genes, one row per gene between
// two kb rulers. It renders the whole diagram once per change into a cached bitmap and serves
// every paint from it; a diagram too large for one bitmap is painted part by part from the
// same drawing instead (Save as EMF records its metafile when asked, not on every change).
// It reads out the exon or intron under the mouse, or the whole name over the name column,
// keeps the name column and the top ruler in sight while scrolling, zooms, and takes new
// colours, scale and name font; DiagramOutput saves, exports and prints what it shows.
//
// The view attaches itself to the document when it is made and detaches when it goes, so the
// document never holds a dangling view; make the text pane first to keep it first in the list.
// Commands reach it through the command route (it registers its handlers itself).
class CLegendView : public QAbstractScrollArea,
                    public CommandTarget,
                    public DocumentView,
                    public qv::search::FindTarget {
    Q_OBJECT
public:
    CLegendView(CQuorvelDoc& doc, LegendViewHost& host, QWidget* parent = nullptr);
    ~CLegendView() override;

    // Once after creation, and whenever a document is created or opened.
    void OnInitialUpdate();
    // Recomputes the layout from the document's genes and the name font.
    void OnUpdate(DocumentView* sender) override;

    // The command handlers (also reachable through OnCommand's registry).
    void OnPlotScale();
    void OnPlotColor();
    void OnPlotFont();
    void OnZoomSelChange();
    void OnZoomEnter();
    void OnSaveAsEmf();
    void OnSaveAsBitmap();
    // Plot > Export figure...: the figure dialog, then the file name, then the file.
    void OnExportFigure();
    // File > Print and Print Preview of the diagram (the pane's picture, fitted to the page
    // width, whole gene rows per page under a repeated ruler).
    void OnFilePrint();
    void OnFilePrintPreview();
    // Prints the diagram to a printer as it is set up; false when there is nothing to print.
    bool PrintTo(QPrinter& printer);
    // Print and Print Preview use `printer` (which must outlive the pane) instead of one of
    // the pane's own.
    void SharePrinter(QPrinter* printer) { m_output.SharePrinter(printer); }

    // The diagram part `part` (diagram pixels) drawn at `ratio` device pixels per pixel, as the
    // pane paints it on a high-density screen.
    QImage PaintedPart(const Rect& part, double ratio);
    // View, Zoom In and Zoom Out: the next listed zoom of the zoom box up or down; Actual
    // Size: its 100% item; Zoom to Fit Width: the largest zoom whose width fits the pane.
    // All go through the zoom box, which shows the new zoom.
    void OnZoomStep(bool up);
    void OnZoomActualSize();
    void OnZoomFitWidth();
    // View, Fit Names: the name column widened to the longest name (as the figure's option),
    // or back to its standard width.
    void OnViewFitNames();
    bool FitsNames() const { return m_bFitNames; }
    // The bands that stay in sight while scrolling: the name column (its width) while the
    // diagram is scrolled sideways, and the top ruler (its height) while scrolled down.
    int FrozenNameWidth() const;
    int FrozenRulerHeight() const;
    // Plot > Shorten Introns: introns over kShortIntronLength bp drawn that long, or all at
    // their true length again.
    void OnShortenIntrons();
    static constexpr int kShortIntronLength = 100;
    // Plot > Tree... and Features...: a Newick file, or feature files, read and drawn with
    // the rows (after every Parse too, until a new document or Clear Tree and Features).
    void OnPlotTree();
    void OnPlotFeatures();
    void OnClearFamily();
    // Plot > Gene Colors...: a table of names (or NAME* prefixes, or @exon and the other
    // kinds) and colours, as the command line's --colors reads it; Clear Gene Colors.
    void OnPlotGeneColors();
    void OnClearGeneColors();
    // The rows the pane draws: the document's genes, or with a tree or features a copy of
    // them in the tree's leaf order.
    const GeneArray& Rows() const;
    // The tree and features drawn with the rows; null without.
    const family::FamilyPanel* Family() const { return m_familyPanel ? &*m_familyPanel : nullptr; }
    const FamilyFiles& FamilyInput() const { return m_familyFiles; }
    // `options` with the pane's tree and features, and the tree's room left of the names.
    RenderOptions WithFamily(RenderOptions options) const;
    // The pane's layout with the rows lined up by `align` instead (the same layout when it
    // is the pane's).
    DiagramLayout LayoutAligned(RowAlignment align) const;
    // Plot, Reset Style: the default colours and phase digit settings.
    void OnPlotResetStyle();
    // The style the pane starts with (the colours and phase digit settings; not the zoom).
    void SetStyle(const DiagramSettings& style);

    // Finding genes by name: the match's row scrolls into view and is marked on the window.
    qv::search::FindOutcome Find(const QString& text, qv::search::FindStep step) override;
    // The gene row marked by the last find, until the next action in the pane.
    std::optional<std::size_t> MarkedGene() const { return m_markedGene; }
    // The band of a gene's row in diagram coordinates, as the mark covers it.
    Rect GeneRowBand(std::size_t gene) const;

    // The hover read-out for a pointer at `client` (viewport coordinates).
    void OnMouseMove(QPoint client);

    // Read-outs of the view's state, for the window and its tests.
    const DiagramSettings& Settings() const { return m_settings; }
    const DiagramLayout& Layout() const { return m_layout; }
    const std::optional<drawing::Font>& NameFont() const { return m_pNameFont; }
    Size ScrollSize() const { return m_sizeTotal; }
    Point ScrollPosition() const;
    bool IsPictureValid() const { return m_bPictureValid; }
    const DiagramPicture& Picture() const { return m_picture; }
    // Where the last render drew each exon and intron, worked out when asked (the pane itself
    // keeps none: its hover read-out lays out the row under the pointer).
    const ElementBoxes& Boxes() const;
    const Rect& Highlight() const { return m_rcHighlight; }
    const C_ColorToolTip& Tip() const { return m_wndTip; }
    // Copies (or, without a bitmap, draws) the diagram part `part` into an image.
    QImage PicturePart(const Rect& part);
    // The name font, or the stock font while none has been made yet.
    drawing::Font CurrentNameFont() const;
    // What the pane draws besides the standard diagram: fitted names when asked.
    RenderOptions PaneOptions() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The scroll view's sizes: total in pixels; a line is one gene row down and a tenth of the
    // view across, a page the view less one line.
    void SetScrollSizes(int width, int height);
    void UpdateScrollBars();
    // Drops the bitmap and the recording (a new or empty document).
    void ReleasePicture();
    // Recomputes the width for the current scale, keeping the height; renders afresh.
    void RelayWidth();
    void InvalidatePicture();
    // Forgets the last render's boxes (the genes, the layout or the render changed).
    void ClearBoxes();
    // Renders the bitmap and the recording for the current layout and settings.
    void RenderPicture(RenderProgress* progress = nullptr);
    // The same behind a progress box with Cancel, shown if it takes over half a second.
    void RenderPictureShowingProgress();
    // The viewport rectangle that shows a diagram box at the current scroll position.
    QRect ToViewport(const Rect& box) const;
    QComboBox* ZoomCombo() const;
    void ShowMessage(const char* text);
    // Puts the zoom box on list item `index` and takes it as a pick from the list.
    void PickZoomItem(int index);
    void ClearMark();
    // The pane's width for the diagram once the scroll bars it needs are shown.
    int AvailableWidth() const;
    // Lays the rows out as the pane shows them: the tree's room left of the names, the
    // name column fitted when asked.
    LayoutOutcome LayOutRows(DiagramLayout& layout, drawing::Surface& measure) const;
    // The diagram's size as the pane draws it (with a family figure's key under it).
    Size PaneSize() const;
    // Orders the rows after the tree and places the features anew; lists what was found.
    void RebuildFamily();
    void ListFamilyMessages(const std::vector<family::FamilyMessage>& messages);
    // The read-out of the feature piece under the pointer (`screen` its screen position).
    void ShowFeatureReadOut(const FeatureHover& feature, QPoint screen);
    // The rows and the picture after the tree or the features changed.
    void OnFamilyChanged();
    // The gene whose row band holds diagram y, if any.
    std::optional<std::size_t> RowAt(int y) const;
    // Draws diagram part `part` with its top-left corner at `target` (viewport pixels).
    void DrawPart(QPainter& painter, const Rect& part, QPoint target, double ratio);
    // The name column and the top ruler over the scrolled diagram, where they scrolled away.
    void PaintFrozenBands(QPainter& painter, double ratio);

    CQuorvelDoc& m_doc;
    LegendViewHost& m_host;

    // m_bShowPhase, m_nPhaseAlign, the five colours and m_fScale.
    DiagramSettings m_settings;
    // The gene-name font; empty until the first update of a new document makes it.
    std::optional<drawing::Font> m_pNameFont;
    // m_nLineHeight, m_nMaxLength, m_nNameWidth and m_nUnit.
    DiagramLayout m_layout;
    C_ColorToolTip m_wndTip;
    // The element box shown inverted on the window, all zero when none. It always names what
    // the screen shows: a paint from the picture inverts it again after the copy, and a fresh
    // render or a released picture (whose boxes no longer match) empties it.
    Rect m_rcHighlight;
    // The bitmap (m_bmpMem) and the closed recording (m_hMetaFile) of the last render.
    DiagramPicture m_picture;
    bool m_bPictureValid = false;
    bool m_bRenderQueued = false;  // a render is queued to run after the current command
    // The hover read-out's hit test over the last render's rows, and the boxes Boxes() made
    // from it when last asked (empty until then).
    HoverRows m_hoverRows;
    mutable ElementBoxes m_boxes;
    mutable bool m_bBoxesMade = false;
    // The gene names for finding, taken when first needed after the genes change.
    qv::search::GeneFinder m_geneFinder;
    bool m_bNamesStale = true;
    std::optional<std::size_t> m_markedGene;
    int m_nWheelAngle = 0;
    bool m_bFitNames = false;  // wheel turn not yet taken as a zoom step, in eighths of a degree

    // The tree and feature files, and the rows and figure made from them and the genes.
    FamilyFiles m_familyFiles;
    GeneArray m_familyRows;
    std::optional<family::FamilyPanel> m_familyPanel;
    // The Problems list's files the last figure's messages were listed under.
    QStringList m_familySources;

    Size m_sizeTotal{DiagramLayout::kDefaultWidth, DiagramLayout::kDefaultHeight};
    // Save, export and print.
    DiagramOutput m_output{*this, m_doc, m_host};
};

}  // namespace qv
