#include "diagramview/exportfiguredialog.h"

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
    m_comboFormat->setCurrentIndex(m_comboFormat->findData(static_cast<int>(choices.format)));
    m_spinDpi = new QSpinBox(this);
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
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_comboFormat, &QComboBox::currentIndexChanged, this, &ExportFigureDialog::OnChange);
    for (QCheckBox* box : {m_checkLegend, m_checkStrand, m_checkFitNames}) {
        connect(box, &QCheckBox::toggled, this, &ExportFigureDialog::OnChange);
    }
    OnChange();
}

FigureChoices ExportFigureDialog::Choices() const {
    FigureChoices choices;
    choices.format = static_cast<FigureFormat>(m_comboFormat->currentData().toInt());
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
    if (m_previewOf) {
        m_preview->setPixmap(
            QPixmap::fromImage(m_previewOf(choices, QSize(kPreviewWidth, kPreviewHeight))));
    }
}

}  // namespace qv
