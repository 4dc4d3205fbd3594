#pragma once

#include <functional>

#include <QDialog>
#include <QImage>

#include "diagramview/figurechoices.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace qv {

// Plot > Export figure...: the format, the resolution of a bitmap, the legend, strand marks
// and a name column that fits the longest name, with a preview of the figure that follows
// every change. Starts from the choices it is given; Choices() reads them back.
class ExportFigureDialog : public QDialog {
    Q_OBJECT
public:
    // Draws the preview for a set of choices, at most `size` large.
    using Preview = std::function<QImage(const FigureChoices& choices, QSize size)>;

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
    QLabel* m_preview = nullptr;

private:
    void OnChange();

    Preview m_previewOf;
};

}  // namespace qv
