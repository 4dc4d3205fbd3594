/*
 * Lets the user choose how a figure is exported and shows at once what the choices come to. The
 * widgets themselves hold the state: the constructor fills them from the choices it is given,
 * Choices() reads them back into a new set, and OnChange() runs after every change to enable what
 * applies, fetch a preview and write the output size. Combo boxes carry their values as item data,
 * so reading them does not depend on the items' order. The signals are connected after the widgets
 * are filled, and one direct call to OnChange() then draws the first preview.
 */
#include "diagramview/exportfiguredialog.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qv {

namespace {

// The formats in the order the list shows them.
constexpr FigureFormat kFormats[] = {FigureFormat::Png, FigureFormat::Tiff, FigureFormat::Jpeg,
                                     FigureFormat::Bmp, FigureFormat::Svg,  FigureFormat::Pdf,
                                     FigureFormat::Emf};

// Every listed format returns from its own case; the return after the switch serves a value
// outside them, such as one cast from a number.
const char* FormatLabel(FigureFormat format) {
    switch (format) {
        case FigureFormat::Png:
            return "PNG";
        case FigureFormat::Tiff:
            return "TIFF";
        case FigureFormat::Jpeg:
            return "JPEG";
        case FigureFormat::Bmp:
            return "BMP";
        case FigureFormat::Svg:
            return "SVG";
        case FigureFormat::Pdf:
            return "PDF";
        case FigureFormat::Emf:
            return "EMF";
    }
    return "PNG";
}

}  // namespace

ExportFigureDialog::ExportFigureDialog(const FigureChoices& choices, Preview preview,
                                       QWidget* parent)
    : QDialog(parent), m_previewOf(std::move(preview)) {
    setWindowTitle(tr("Export figure"));

    m_comboFormat = new QComboBox(this);
    for (const FigureFormat format : kFormats) {
        m_comboFormat->addItem(QString::fromLatin1(FormatLabel(format)), static_cast<int>(format));
    }
    // Looked up by data, not by position: a format that kFormats does not list would give -1 and
    // leave the box without a selection.
    m_comboFormat->setCurrentIndex(m_comboFormat->findData(static_cast<int>(choices.format)));
    m_spinDpi = new QSpinBox(this);
    // The range comes before the value, because a spin box cuts a value to its current range: with
    // Qt's default of 0 to 99, a dpi of 300 would become 99.
    m_spinDpi->setRange(FigureChoices::kMinDpi, FigureChoices::kMaxDpi);
    m_spinDpi->setSuffix(tr(" dpi"));
    m_spinDpi->setValue(choices.dpi);
    m_checkLegend = new QCheckBox(tr("Legend"), this);
    m_checkLegend->setChecked(choices.legend);
    m_checkStrand = new QCheckBox(tr("Strand marks"), this);
    m_checkStrand->setChecked(choices.strandMarks);
    m_checkFitNames = new QCheckBox(tr("Name column fits the longest name"), this);
    m_checkFitNames->setChecked(choices.fitNames);
    m_comboWidth = new QComboBox(this);
    m_comboWidth->addItem(tr("The diagram's own size"), 0);
    for (const int mm : {85, 120, 180}) {
        m_comboWidth->addItem(tr("%1 mm").arg(mm), mm);
    }
    // A width outside the list, say 100 mm, gets an item of its own, so that the lookup below
    // finds it and Choices() hands it back unchanged.
    if (m_comboWidth->findData(choices.widthMm) < 0) {
        m_comboWidth->addItem(tr("%1 mm").arg(choices.widthMm), choices.widthMm);
    }
    m_comboWidth->setCurrentIndex(m_comboWidth->findData(choices.widthMm));
    m_comboPage = new QComboBox(this);
    m_comboPage->addItem(tr("One page of the figure's size"), 0);
    m_comboPage->addItem(tr("A4 pages of whole rows"), 1);
    m_comboPage->addItem(tr("Letter pages of whole rows"), 2);
    // Here the item data equal the positions, so the page number serves as the index; a page of 5
    // is cut to 2.
    m_comboPage->setCurrentIndex(std::clamp(choices.page, 0, 2));
    m_comboAlign = new QComboBox(this);
    m_comboAlign->setObjectName(QStringLiteral("align"));
    m_comboAlign->addItem(tr("Each from its own start"), static_cast<int>(RowAlignment::Row));
    m_comboAlign->addItem(tr("At the start codon"), static_cast<int>(RowAlignment::StartCodon));
    m_comboAlign->addItem(tr("At the stop codon"), static_cast<int>(RowAlignment::StopCodon));
    m_comboAlign->addItem(tr("On the genome"), static_cast<int>(RowAlignment::Genome));
    m_comboAlign->setCurrentIndex(m_comboAlign->findData(static_cast<int>(choices.align)));
    m_spinFont = new QDoubleSpinBox(this);
    m_spinFont->setRange(4.0, 24.0);
    m_spinFont->setDecimals(1);
    m_spinFont->setSingleStep(0.5);
    m_spinFont->setSuffix(tr(" pt"));
    m_spinFont->setValue(choices.fontPoints);
    m_comboLongNames = new QComboBox(this);
    m_comboLongNames->setObjectName(QStringLiteral("longNames"));
    m_comboLongNames->addItem(tr("Cut short with an ellipsis"), false);
    m_comboLongNames->addItem(tr("Fitted by a smaller font"), true);
    // The index relies on the order above: false is item 0 and true is item 1.
    m_comboLongNames->setCurrentIndex(choices.fitLongNames ? 1 : 0);
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    // The same numbers that OnChange() passes as the preview's largest size, so the label is not
    // laid out smaller than the picture it may get.
    m_preview->setMinimumSize(kPreviewWidth, kPreviewHeight);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_outputSize = new QLabel(this);
    m_outputSize->setObjectName(QStringLiteral("outputSize"));

    // Made without a parent; adding it to the dialog's layout below hands it over.
    auto* form = new QFormLayout;
    form->addRow(tr("Format:"), m_comboFormat);
    form->addRow(tr("Resolution:"), m_spinDpi);
    form->addRow(QString(), m_checkLegend);
    form->addRow(QString(), m_checkStrand);
    form->addRow(QString(), m_checkFitNames);
    form->addRow(tr("Rows:"), m_comboAlign);
    form->addRow(tr("Width:"), m_comboWidth);
    form->addRow(tr("PDF pages:"), m_comboPage);
    form->addRow(tr("Name size:"), m_spinFont);
    form->addRow(tr("Long names:"), m_comboLongNames);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_outputSize);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QComboBox* combo :
         {m_comboFormat, m_comboAlign, m_comboWidth, m_comboPage, m_comboLongNames}) {
        // Connected this late on purpose: the first addItem() already moves a combo's index from
        // -1 to 0, and OnChange() would then read widgets that are still null.
        connect(combo, &QComboBox::currentIndexChanged, this, &ExportFigureDialog::OnChange);
    }
    connect(m_spinFont, &QDoubleSpinBox::valueChanged, this, &ExportFigureDialog::OnChange);
    for (QCheckBox* box : {m_checkLegend, m_checkStrand, m_checkFitNames}) {
        connect(box, &QCheckBox::toggled, this, &ExportFigureDialog::OnChange);
    }
    connect(m_spinDpi, &QSpinBox::valueChanged, this, &ExportFigureDialog::OnChange);
    // The values set above reached no slot, so this call sets the enabled states, the first
    // picture and the size line.
    OnChange();
}

// Disabled widgets are read too, so a dpi set for PNG survives a switch to SVG and back.
FigureChoices ExportFigureDialog::Choices() const {
    FigureChoices choices;
    choices.format = static_cast<FigureFormat>(m_comboFormat->currentData().toInt());
    choices.dpi = m_spinDpi->value();
    choices.legend = m_checkLegend->isChecked();
    choices.strandMarks = m_checkStrand->isChecked();
    choices.fitNames = m_checkFitNames->isChecked();
    choices.widthMm = m_comboWidth->currentData().toInt();
    choices.page = m_comboPage->currentData().toInt();
    choices.fontPoints = m_spinFont->value();
    choices.fitLongNames = m_comboLongNames->currentData().toBool();
    choices.align = static_cast<RowAlignment>(m_comboAlign->currentData().toInt());
    return choices;
}

void ExportFigureDialog::OnChange() {
    const FigureChoices choices = Choices();
    // Vector pictures have no resolution of their own.
    m_spinDpi->setEnabled(FigureChoices::IsBitmap(choices.format));
    // Paper() drops the page for other formats as well, so the box is enabled just where its value
    // counts.
    m_comboPage->setEnabled(choices.format == FigureFormat::Pdf);
    m_spinFont->setEnabled(choices.Paper().Any());
    m_comboLongNames->setEnabled(choices.Paper().Any());
    // An empty std::function must not be called, and without its answer there is no figure size to
    // write either.
    if (!m_previewOf) {
        return;
    }
    const PreviewPicture picture = m_previewOf(choices, QSize(kPreviewWidth, kPreviewHeight));
    m_preview->setPixmap(QPixmap::fromImage(picture.image));
    QString text = OutputSizeText(choices, picture.figure);
    if (picture.rowsShown < picture.rows) {
        text += tr("; the preview shows the first %1 of %2 rows")
                    .arg(picture.rowsShown)
                    .arg(picture.rows);
    }
    m_outputSize->setText(text);
}

// Depends on its arguments alone. For a figure of 960 x 480 px, PNG at 300 dpi gives 3000 x 1500
// px and SVG keeps 960 x 480; both come to 254.0 x 127.0 mm. The dpi of a bitmap must not be 0, as
// the millimetres are divided by it.
QString ExportFigureDialog::OutputSizeText(const FigureChoices& choices, Size figure) {
    constexpr double kScreenDpi = 96.0;
    constexpr double kMillimetresPerInch = 25.4;
    if (!FigureChoices::IsBitmap(choices.format)) {
        // Vector pictures keep the diagram's pixels at 96 per inch.
        return tr("Output: %1 x %2 px (%3 x %4 mm)")
            .arg(figure.cx)
            .arg(figure.cy)
            .arg(figure.cx * kMillimetresPerInch / kScreenDpi, 0, 'f', 1)
            .arg(figure.cy * kMillimetresPerInch / kScreenDpi, 0, 'f', 1);
    }
    // The bitmap's pixels as the export makes them: the figure scaled by dpi / 96, rounded up.
    const double scale = choices.dpi / kScreenDpi;
    // The millimetres follow from the rounded pixels: 101 px at 300 dpi is 315.6, so 316 px, which
    // is 26.8 mm where the unrounded figure would give 26.7.
    const double width = std::ceil(figure.cx * scale);
    const double height = std::ceil(figure.cy * scale);
    return tr("Output: %1 x %2 px (%3 x %4 mm at %5 dpi)")
        .arg(width, 0, 'f', 0)
        .arg(height, 0, 'f', 0)
        .arg(width * kMillimetresPerInch / choices.dpi, 0, 'f', 1)
        .arg(height * kMillimetresPerInch / choices.dpi, 0, 'f', 1)
        .arg(choices.dpi);
}

}  // namespace qv
