#pragma once

#include <cstddef>
#include <functional>

#include <QDialog>
#include <QImage>

#include "common/geometry.h"
#include "diagramview/figurechoices.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace qv {

// Plot > Export figure...: the format, the resolution of a bitmap, the legend, strand marks,
// a name column that fits the longest name and how the rows line up, with a preview of the figure
// that follows every change, and the size the file will have. Starts from the choices it is given;
// Choices() reads them back.
class ExportFigureDialog : public QDialog {
    Q_OBJECT
public:
    // The preview of a set of choices: a picture at most the asked size, and the whole
    // figure's size in diagram pixels (96 per inch), from which the output size follows.
    struct PreviewPicture {
        QImage image;
        Size figure;
        std::size_t rowsShown = 0;  // the picture's gene rows, of `rows`
        std::size_t rows = 0;
    };
    using Preview = std::function<PreviewPicture(const FigureChoices& choices, QSize size)>;

    ExportFigureDialog(const FigureChoices& choices, Preview preview, QWidget* parent = nullptr);

    FigureChoices Choices() const;

    // The preview's largest size.
    static constexpr int kPreviewWidth = 560;
    static constexpr int kPreviewHeight = 280;

    QComboBox* m_comboFormat = nullptr;
    QSpinBox* m_spinDpi = nullptr;
    QCheckBox* m_checkLegend = nullptr;
    QCheckBox* m_checkStrand = nullptr;
    QCheckBox* m_checkFitNames = nullptr;
    QComboBox* m_comboAlign = nullptr;  // how the rows line up; the pane's to start with
    QComboBox* m_comboWidth = nullptr;  // the diagram's size, or a width in mm
    QComboBox* m_comboPage = nullptr;   // PDF: no pages, A4 or Letter
    QDoubleSpinBox* m_spinFont = nullptr;
    QComboBox* m_comboLongNames = nullptr;  // at paper size: names fitted or ellipsised
    QLabel* m_preview = nullptr;
    // "Output: W x H px (W x H mm at N dpi)" for the choices shown.
    QLabel* m_outputSize = nullptr;

    // The output size line for a figure of `figure` diagram pixels.
    static QString OutputSizeText(const FigureChoices& choices, Size figure);

private:
    void OnChange();

    Preview m_previewOf;
};

}  // namespace qv
