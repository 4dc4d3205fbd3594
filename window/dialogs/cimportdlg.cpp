/*
 * Builds the import dialog's controls and moves the choices between them and a plain Choices
 * value. The widgets hold the whole state: SetChoices writes to them, and the getters read them at
 * the moment of the call. The constructor starts on all genes and the longest CDS, and one
 * connection keeps the name editor enabled only while the listed-genes button is checked.
 */
#include "dialogs/cimportdlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

CImportDlg::CImportDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Import"));

    // Radio buttons exclude one another among siblings of one parent, so the two group boxes keep
    // the gene choice and the transcript choice independent.
    auto* genes = new QGroupBox(tr("Genes"), this);
    m_radioAllGenes = new QRadioButton(tr("&All genes, in the file's order"), genes);
    m_radioAllGenes->setObjectName(QStringLiteral("radioAllGenes"));
    m_radioListedGenes =
        new QRadioButton(tr("&Only these names or IDs, one a line, in this order:"), genes);
    m_radioListedGenes->setObjectName(QStringLiteral("radioListedGenes"));
    m_editGenes = new QPlainTextEdit(genes);
    m_editGenes->setObjectName(QStringLiteral("editGenes"));
    // Tab moves the focus on instead of typing a tab character, so the keyboard can leave the
    // editor.
    m_editGenes->setTabChangesFocus(true);
    // Matches the all-genes start below: the listed-genes button never toggles during
    // construction, so no signal would disable the editor.
    m_editGenes->setEnabled(false);
    auto* genesLayout = new QVBoxLayout(genes);
    genesLayout->addWidget(m_radioAllGenes);
    genesLayout->addWidget(m_radioListedGenes);
    genesLayout->addWidget(m_editGenes);
    m_radioAllGenes->setChecked(true);

    auto* transcripts = new QGroupBox(tr("Transcripts"), this);
    m_radioLongest = new QRadioButton(tr("The &longest CDS of each gene"), transcripts);
    m_radioLongest->setObjectName(QStringLiteral("radioLongest"));
    m_radioAllTranscripts =
        new QRadioButton(tr("&Every coding transcript, named GENE|TRANSCRIPT"), transcripts);
    m_radioAllTranscripts->setObjectName(QStringLiteral("radioAllTranscripts"));
    m_checkNonCoding =
        new QCheckBox(tr("&Non-coding transcripts too, drawn as their exons alone"), transcripts);
    m_checkNonCoding->setObjectName(QStringLiteral("checkNonCoding"));
    auto* transcriptsLayout = new QVBoxLayout(transcripts);
    transcriptsLayout->addWidget(m_radioLongest);
    transcriptsLayout->addWidget(m_radioAllTranscripts);
    transcriptsLayout->addWidget(m_checkNonCoding);
    m_radioLongest->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(genes);
    layout->addWidget(transcripts);
    layout->addWidget(buttons);

    connect(m_radioListedGenes, &QRadioButton::toggled, m_editGenes, [this](bool listed) {
        m_editGenes->setEnabled(listed);
        if (listed) {
            m_editGenes->setFocus();
        }
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &CImportDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CImportDlg::reject);
}

// Checking one button of a pair unchecks the other, so only the wanted one is set. A change of the
// gene choice also runs the toggled handler, which enables or disables the editor.
void CImportDlg::SetChoices(const Choices& choices) {
    m_editGenes->setPlainText(choices.geneList);
    (choices.listedGenes ? m_radioListedGenes : m_radioAllGenes)->setChecked(true);
    (choices.allTranscripts ? m_radioAllTranscripts : m_radioLongest)->setChecked(true);
    m_checkNonCoding->setChecked(choices.nonCoding);
}

CImportDlg::Choices CImportDlg::GetChoices() const {
    // The values must follow the field order of Choices. The text is read even while all genes are
    // chosen.
    return {m_radioListedGenes->isChecked(), m_editGenes->toPlainText(),
            m_radioAllTranscripts->isChecked(), m_checkNonCoding->isChecked()};
}

QString CImportDlg::GeneListText() const {
    return m_radioListedGenes->isChecked() ? m_editGenes->toPlainText() : QString();
}

bool CImportDlg::AllTranscripts() const {
    return m_radioAllTranscripts->isChecked();
}

bool CImportDlg::NonCoding() const {
    return m_checkNonCoding->isChecked();
}

}  // namespace qv
