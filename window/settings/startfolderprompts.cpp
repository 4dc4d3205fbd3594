/*
 * Wraps another UserPrompts and gives its file dialogs a folder to start in. A request without a
 * path gets the current document's folder, or else the last folder used, which is kept in
 * QSettings. After each file dialog the chosen path goes through Remember(), which updates that
 * stored folder. The other questions go straight to the wrapped object, which is held by reference
 * and must outlive this one.
 */
#include "settings/startfolderprompts.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace qv::settings {

namespace {

const char* const kLastFolderKey = "Settings/LastFolder";

// Each call opens the same store anew, so reading and writing share it without a member. QSettings
// cannot be copied; returning it works because the object is built directly in the caller.
QSettings Store() {
    return QSettings(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
}

}  // namespace

StartFolderPrompts::StartFolderPrompts(UserPrompts& inner, std::function<QString()> documentPath)
    : m_inner(inner), m_documentPath(std::move(documentPath)) {}

QString StartFolderPrompts::LastFolder() {
    const QString folder = Store().value(QString::fromUtf8(kLastFolderKey)).toString();
    // A folder removed since is no place to start.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString StartFolderPrompts::StartFolder() const {
    // The callback may be unset, and calling an empty std::function throws. It is asked for every
    // request that lacks a path, so the folder follows the document open at that time.
    const QString document = m_documentPath ? m_documentPath() : QString();
    if (!document.isEmpty()) {
        const QFileInfo info(document);
        // Only the folder has to exist, not the file: for "/data/a.txt" the result is "/data" even
        // if a.txt is gone. Without the folder, the last one used is tried.
        if (info.absoluteDir().exists()) {
            return info.absolutePath();
        }
    }
    return LastFolder();
}

UserPrompts::FileRequest StartFolderPrompts::Started(const FileRequest& request) const {
    FileRequest started = request;
    // A path set by the caller wins; the work is done on a copy, so the caller's request stays as
    // it was.
    if (started.initialPath.isEmpty()) {
        started.initialPath = StartFolder();
    }
    return started;
}

void StartFolderPrompts::Remember(const FileAnswer& answer) {
    // An empty path means the user cancelled, and the folder stored before is kept.
    if (!answer.path.isEmpty()) {
        Store().setValue(QString::fromUtf8(kLastFolderKey), QFileInfo(answer.path).absolutePath());
    }
}

UserPrompts::FileAnswer StartFolderPrompts::GetSaveFileName(QWidget* parent,
                                                            const FileRequest& request) {
    FileAnswer answer = m_inner.GetSaveFileName(parent, Started(request));
    Remember(answer);
    return answer;
}

UserPrompts::FileAnswer StartFolderPrompts::GetOpenFileName(QWidget* parent,
                                                            const FileRequest& request) {
    FileAnswer answer = m_inner.GetOpenFileName(parent, Started(request));
    Remember(answer);
    return answer;
}

QStringList StartFolderPrompts::GetOpenFileNames(QWidget* parent, const FileRequest& request) {
    QStringList paths = m_inner.GetOpenFileNames(parent, Started(request));
    if (!paths.isEmpty()) {
        // The first file stands for the whole selection. Remember() reads only the path, so the
        // filter index of 1 has no effect.
        Remember(FileAnswer{paths.constFirst(), 1});
    }
    return paths;
}

// This and the calls below involve no start folder, so arguments and answers pass through
// unchanged. They are still needed, because UserPrompts declares them pure virtual.
std::optional<int> StartFolderPrompts::ChooseItem(QWidget* parent, const QString& title,
                                                  const QString& label, const QStringList& items,
                                                  int current) {
    return m_inner.ChooseItem(parent, title, label, items, current);
}

std::optional<drawing::Color> StartFolderPrompts::ChooseColor(QWidget* parent,
                                                              drawing::Color initial) {
    return m_inner.ChooseColor(parent, initial);
}

std::optional<drawing::Font> StartFolderPrompts::ChooseFont(QWidget* parent,
                                                            const drawing::Font& initial) {
    return m_inner.ChooseFont(parent, initial);
}

UserPrompts::SaveChanges StartFolderPrompts::AskSaveChanges(QWidget* parent,
                                                            const QString& documentTitle) {
    return m_inner.AskSaveChanges(parent, documentTitle);
}

bool StartFolderPrompts::AskReplaceFile(QWidget* parent, const QString& title,
                                        const QString& path) {
    return m_inner.AskReplaceFile(parent, title, path);
}

bool StartFolderPrompts::AskYesNo(QWidget* parent, const QString& title, const QString& text) {
    return m_inner.AskYesNo(parent, title, text);
}

int StartFolderPrompts::RunModal(QDialog& dialog) {
    return m_inner.RunModal(dialog);
}

}  // namespace qv::settings
