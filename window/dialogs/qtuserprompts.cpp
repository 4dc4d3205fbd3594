/*
 * Asks the user for files, list items, colours, fonts and decisions through modal Qt dialogs, and
 * turns the results into the program's own types. Calls block until the dialog closes, and the
 * class has no fields to carry anything from one to the next. The three file requests share one
 * helper and differ only in its mode and in whether several files may be picked. A cancelled
 * prompt comes back as an empty optional, an empty list, an unfilled answer, Cancel or false, so
 * callers must test the result before using it.
 */
#include "dialogs/qtuserprompts.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "dialogs/qtcolor.h"
#include "qtdrawing/fontmapper.h"

namespace qv {

namespace {

// A non-null `several` switches the dialog to multiple selection and receives all the paths, while
// the answer carries only the first. On cancel the list is left untouched.
UserPrompts::FileAnswer RunFileDialog(QWidget* parent, const UserPrompts::FileRequest& request,
                                      QFileDialog::AcceptMode mode,
                                      QStringList* several = nullptr) {
    QFileDialog dialog(parent, request.title, request.initialPath);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // Opening requires files that exist; saving must accept any name, since the file may not be
    // there yet.
    dialog.setFileMode(several != nullptr                ? QFileDialog::ExistingFiles
                       : mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                         : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        // Filter numbers count from 1 in requests and answers, but the list counts from 0: number
        // 2 picks at(1). A number outside the list, such as 0, leaves the dialog's own initial
        // choice.
        const int selected = request.selectedFilter;
        if (selected >= 1 && selected <= request.filters.size()) {
            dialog.selectNameFilter(request.filters.at(selected - 1));
        }
    }
    // Completes a name typed without an extension: with the suffix "txt", "map" comes back as
    // "map.txt".
    if (!request.defaultSuffix.isEmpty()) {
        dialog.setDefaultSuffix(request.defaultSuffix);
    }

    UserPrompts::FileAnswer answer;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return answer;
    }
    answer.path = dialog.selectedFiles().constFirst();
    if (several != nullptr) {
        *several = dialog.selectedFiles();
    }
    // The dialog reports the filter as text, so its position is looked up. If it is not found, as
    // when the request has no filters, the answer falls back to 1.
    const int index = int(request.filters.indexOf(dialog.selectedNameFilter()));
    answer.filterIndex = index >= 0 ? index + 1 : 1;
    return answer;
}

// The program's fonts are sized for the 96 pixels per inch of its drawing surfaces.
constexpr int kPixelsPerInchY = 96;

// The installed style of the font's face with its weight and slant ("Book" rather than
// "Oblique"), so that the font dialog opens with the right style selected.
QString MatchingStyle(const QFont& font) {
    // QFontInfo gives the family actually used on this system, which may differ from the one
    // requested; only that family's styles can be matched.
    const QString family = QFontInfo(font).family();
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont candidate = QFontDatabase::font(family, style, 12);
        // The size plays no part in the match. The first style with equal weight and slant wins,
        // and an empty result means that none fits.
        if (candidate.weight() == font.weight() && candidate.italic() == font.italic()) {
            return style;
        }
    }
    return QString();
}

}  // namespace

UserPrompts::FileAnswer QtUserPrompts::GetSaveFileName(QWidget* parent,
                                                       const FileRequest& request) {
    return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

UserPrompts::FileAnswer QtUserPrompts::GetOpenFileName(QWidget* parent,
                                                       const FileRequest& request) {
    return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

QStringList QtUserPrompts::GetOpenFileNames(QWidget* parent, const FileRequest& request) {
    QStringList paths;
    // The answer is dropped because the paths arrive through the list, which stays empty on
    // cancel.
    RunFileDialog(parent, request, QFileDialog::AcceptOpen, &paths);
    return paths;
}

std::optional<int> QtUserPrompts::ChooseItem(QWidget* parent, const QString& title,
                                             const QString& label, const QStringList& items,
                                             int current) {
    bool chosen = false;
    // The `false` argument keeps the list from being edited, so the user can only pick an existing
    // item.
    const QString item =
        QInputDialog::getItem(parent, title, label, items, current, false, &chosen);
    if (!chosen) {
        return std::nullopt;
    }
    // getItem returns the text and not its position. If two items have the same text, the index of
    // the first is returned whichever was picked.
    const auto index = static_cast<int>(items.indexOf(item));
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

std::optional<drawing::Color> QtUserPrompts::ChooseColor(QWidget* parent, drawing::Color initial) {
    // The custom colours are Qt's own, shared by every chooser of the process.
    QColorDialog dialog(ToQColor(initial), parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // Only red, green and blue are carried back; the program's colour is built without the alpha
    // channel.
    return FromQColor(dialog.selectedColor());
}

std::optional<drawing::Font> QtUserPrompts::ChooseFont(QWidget* parent,
                                                       const drawing::Font& initial) {
    // The dialog lists sizes in points: offer the font at its point size.
    QFont start = drawing::FontMapper::ToQFont(initial);
    // The size comes in tenths of a point, so 105 is offered as 10.5 points. With zero or less,
    // the size set by ToQFont stays.
    const int tenths = initial.TenthsOfPoint(kPixelsPerInchY);
    if (tenths > 0) {
        start.setPointSizeF(tenths / 10.0);
    }
    start.setStyleName(MatchingStyle(start));
    QFontDialog dialog(start, parent);
    // The steps below adjust the dialog's child widgets, which would have no effect on a native
    // dialog.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // No effects: the name font never takes underline or strike-out from this dialog.
    for (QCheckBox* effect : dialog.findChildren<QCheckBox*>()) {
        if (auto* group = qobject_cast<QGroupBox*>(effect->parentWidget())) {
            group->hide();
        }
        effect->hide();
    }
    // Without the effects beside it the sample box would shrink to nothing: keep it tall
    // enough to show the sample text.
    if (auto* sample = dialog.findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"))) {
        sample->setMinimumHeight(3 * sample->fontMetrics().height());
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // Uses the same pixels per inch as the conversion to points above; a different value here
    // would change the size of a font the user merely confirmed.
    drawing::Font chosen = drawing::FontMapper::FromQFont(dialog.selectedFont(), kPixelsPerInchY);
    // Both effects are carried over from the initial font, so one that was already underlined
    // stays underlined.
    chosen.underline = initial.underline;
    chosen.strikeOut = initial.strikeOut;
    return chosen;
}

UserPrompts::SaveChanges QtUserPrompts::AskSaveChanges(QWidget* parent,
                                                       const QString& documentTitle) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorvel"),
                    QStringLiteral("Save changes to %1?").arg(documentTitle),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    // Escape or closing the window counts as Cancel, so dismissing the question never discards
    // changes.
    switch (box.exec()) {
        case QMessageBox::Save:
            return SaveChanges::Save;
        case QMessageBox::Discard:
            return SaveChanges::Discard;
        default:
            return SaveChanges::Cancel;
    }
}

bool QtUserPrompts::AskReplaceFile(QWidget* parent, const QString& title, const QString& path) {
    // Worded and laid out as the file dialog asks it.
    QMessageBox box(QMessageBox::Warning, title,
                    QStringLiteral("%1 already exists.\nDo you want to replace it?")
                        .arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Enter and Escape both answer No, so replacing the file takes a deliberate Yes.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool QtUserPrompts::AskYesNo(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// The dialog stays the caller's, who can read its fields after the run; the result is the code it
// ended with.
int QtUserPrompts::RunModal(QDialog& dialog) {
    return dialog.exec();
}

}  // namespace qv
