#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;

namespace qv {

// What to draw from an annotation file: every gene or the pasted names (one a line, in
// the order of the rows wanted), per gene its longest CDS or every coding transcript, and
// whether transcripts without a CDS are written too (as their exons alone).
class CImportDlg : public QDialog {
    Q_OBJECT

public:
    // What the dialog asks, as it starts and as it ends.
    struct Choices {
        bool listedGenes = false;
        QString geneList;  // kept while every gene is asked for, for the next time
        bool allTranscripts = false;
        bool nonCoding = false;
    };

    explicit CImportDlg(QWidget* parent = nullptr);

    void SetChoices(const Choices& choices);
    Choices GetChoices() const;

    // Empty when every gene is asked for.
    QString GeneListText() const;
    bool AllTranscripts() const;
    bool NonCoding() const;

private:
    QRadioButton* m_radioAllGenes;
    QRadioButton* m_radioListedGenes;
    QPlainTextEdit* m_editGenes;
    QRadioButton* m_radioLongest;
    QRadioButton* m_radioAllTranscripts;
    QCheckBox* m_checkNonCoding;
};

}  // namespace qv
