#pragma once

#include "pdf_pages/pdf_pages.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <memory>

class DocumentFolder;
class QBuffer;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;
struct Invoice;

// An invoice's PDF, 80 % of the window wide and high: a back arrow at the top left (it closes
// the viewer accepted) and, on the right, "Imprimer (F5)" and "Enregistrer en PDF (F9)", over
// a grey area of 75 % of the window height. The pages are shown one under the other; the
// cashier scrolls, drags the page to pan, and zooms with Ctrl + wheel, Ctrl + plus, Ctrl +
// minus, Ctrl + 0 (back to the page width). Bytes the renderer cannot read (an error page
// instead of a PDF) show the support text with the invoice's identifier, white on red, and the
// same text as an error message; so does a program whose PDF library cannot be loaded (why goes
// to the error output).
// Once the pages are shown, "Imprimer" opens the print dialog for them (with a PDF printer
// writing "facture-<number>-imprimee.pdf" in the document folder when no printer is installed),
// and "Enregistrer en PDF" writes the bytes as the server sent them there, as
// "facture-<number>.pdf". Escape closes the viewer rejected.
class PdfDialog final : public QDialog {
    Q_OBJECT
public:
    static QString unreadableText(qint64 invoiceId);

    PdfDialog(QByteArray bytes, const Invoice& invoice, const DocumentFolder& documents, QWidget* screen);
    ~PdfDialog() override;

    // Null when the PDF library could not be loaded.
    PdfPages* pages() const { return m_pages.get(); }
    QLabel* errorLabel() const { return m_error; }
    QProgressBar* progress() const { return m_progress; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* pdfButton() const { return m_savePdf; }
    // Where "Enregistrer en PDF" writes the invoice.
    const QString& pdfPath() const { return m_pdfPath; }

Q_SIGNALS:
    // The print dialog opened for "Imprimer".
    void printDialogOpened(QDialog* dialog);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _followStatus();
    void _showUnreadable();
    void _print();

    qint64 m_invoiceId;
    QString m_documentName;
    QString m_pdfPath;
    QString m_printedPdfPath;
    QByteArray m_bytes;
    QBuffer* m_buffer;
    std::unique_ptr<PdfPages> m_pages;
    QLabel* m_error;
    QProgressBar* m_progress;
    QPushButton* m_back;
    QPushButton* m_print;
    QPushButton* m_savePdf;
    QStackedLayout* m_area;
    bool m_unreadableShown = false;
};
