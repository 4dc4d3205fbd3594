/*
 * Lets the user choose a figure's format, resolution and additions while a preview and the output
 * size follow along. The widgets hold the state: Choices reads them afresh, for the caller as well
 * as for OnChange, which runs on each change of a control and once at the end of the constructor.
 * OnChange asks the preview callback for a picture and the figure's size, and OutputSizeText turns
 * that size into the pixels and millimetres shown.
 */
#include "diagramview/exportfiguredialog.h"

#include <cmath>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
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
    // Reached only by a value outside the cases above.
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
    // The format is kept as the item's data and looked up by it, so the list can be reordered
    // without touching this line or Choices.
    m_comboFormat->setCurrentIndex(m_comboFormat->findData(static_cast<int>(choices.format)));
    m_spinDpi = new QSpinBox(this);
    // The range has to be set before the value: a spin box clamps to the range it has at that
    // moment, and the default of 0 to 99 would turn 300 into 99.
    m_spinDpi->setRange(FigureChoices::kMinDpi, FigureChoices::kMaxDpi);
    m_spinDpi->setSuffix(tr(" dpi"));
    m_spinDpi->setValue(choices.dpi);
    m_checkLegend = new QCheckBox(tr("Legend"), this);
    m_checkLegend->setChecked(choices.legend);
    m_checkStrand = new QCheckBox(tr("Strand marks"), this);
    m_checkStrand->setChecked(choices.strandMarks);
    m_checkFitNames = new QCheckBox(tr("Name column fits the longest name"), this);
    m_checkFitNames->setChecked(choices.fitNames);
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setMinimumSize(kPreviewWidth, kPreviewHeight);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_outputSize = new QLabel(this);
    m_outputSize->setObjectName(QStringLiteral("outputSize"));

    auto* form = new QFormLayout;
    form->addRow(tr("Format:"), m_comboFormat);
    form->addRow(tr("Resolution:"), m_spinDpi);
    form->addRow(QString(), m_checkLegend);
    form->addRow(QString(), m_checkStrand);
    form->addRow(QString(), m_checkFitNames);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_outputSize);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only now that the starting values are in, so filling the widgets does not call the
    // preview with some controls still missing.
    connect(m_comboFormat, &QComboBox::currentIndexChanged, this, &ExportFigureDialog::OnChange);
    for (QCheckBox* box : {m_checkLegend, m_checkStrand, m_checkFitNames}) {
        connect(box, &QCheckBox::toggled, this, &ExportFigureDialog::OnChange);
    }
    connect(m_spinDpi, &QSpinBox::valueChanged, this, &ExportFigureDialog::OnChange);
    // The starting values raised no change, so this call makes the first preview and size text and
    // sets whether the resolution can be edited.
    OnChange();
}

FigureChoices ExportFigureDialog::Choices() const {
    FigureChoices choices;
    choices.format = static_cast<FigureFormat>(m_comboFormat->currentData().toInt());
    // A disabled spin box keeps its value, so vector formats carry a dpi too, and it is still
    // there when the user goes back to a bitmap format.
    choices.dpi = m_spinDpi->value();
    choices.legend = m_checkLegend->isChecked();
    choices.strandMarks = m_checkStrand->isChecked();
    choices.fitNames = m_checkFitNames->isChecked();
    return choices;
}

void ExportFigureDialog::OnChange() {
    const FigureChoices choices = Choices();
    // Vector pictures have no resolution of their own.
    m_spinDpi->setEnabled(FigureChoices::IsBitmap(choices.format));
    // The figure's size comes from the callback as well, so without one both labels stay empty.
    if (!m_previewOf) {
        return;
    }
    // Runs within the signal, so a slow callback holds up the dialog at each step of a control.
    const PreviewPicture picture = m_previewOf(choices, QSize(kPreviewWidth, kPreviewHeight));
    m_preview->setPixmap(QPixmap::fromImage(picture.image));
    QString text = OutputSizeText(choices, picture.figure);
    // Only the preview is shortened; the size text before this note is made from the figure size
    // the callback reports.
    if (picture.rowsShown < picture.rows) {
        text += tr("; the preview shows the first %1 of %2 rows")
                    .arg(picture.rowsShown)
                    .arg(picture.rows);
    }
    m_outputSize->setText(text);
}

QString ExportFigureDialog::OutputSizeText(const FigureChoices& choices, Size figure) {
    constexpr double kScreenDpi = 96.0;
    constexpr double kMillimetresPerInch = 25.4;
    // A figure 960 pixels wide reads 960 px and 254.0 mm here, whatever dpi holds.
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
    // At 300 dpi the scale is 3.125, so 1001 pixels give 3128.125 and become 3129.
    const double width = std::ceil(figure.cx * scale);
    const double height = std::ceil(figure.cy * scale);
    // The millimetres are taken from the rounded pixels so that the two agree: 3129 pixels at 300
    // dpi are 264.9 mm. The dpi is a divisor here and must not be 0.
    return tr("Output: %1 x %2 px (%3 x %4 mm at %5 dpi)")
        .arg(width, 0, 'f', 0)
        .arg(height, 0, 'f', 0)
        .arg(width * kMillimetresPerInch / choices.dpi, 0, 'f', 1)
        .arg(height * kMillimetresPerInch / choices.dpi, 0, 'f', 1)
        .arg(choices.dpi);
}

}  // namespace qv
