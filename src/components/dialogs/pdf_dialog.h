#pragma once

#include "pdf_pages/pdf_pages.h"

#include <QByteArray>
#include <QDialog>

#include <memory>

class QBuffer;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;

// An invoice's PDF, 80 % of the window wide and high: a back arrow at the top left (it closes
// the viewer accepted) over a grey area of 75 % of the window height. The pages are shown one
// under the other; the cashier scrolls, drags the page to pan, and zooms with Ctrl + wheel,
// Ctrl + plus, Ctrl + minus, Ctrl + 0 (back to the page width). Bytes the renderer cannot read
// (an error page instead of a PDF) show the support text with the invoice's identifier, white
// on red, and the same text as an error message; so does a program whose PDF library cannot be
// loaded (why goes to the error output).
class PdfDialog : public QDialog {
    Q_OBJECT
public:
    static QString unreadableText(qint64 invoiceId);

    PdfDialog(QByteArray bytes, qint64 invoiceId, QWidget* screen);
    ~PdfDialog() override;

    // Null when the PDF library could not be loaded.
    PdfPages* pages() const { return m_pages.get(); }
    QLabel* errorLabel() const { return m_error; }
    QProgressBar* progress() const { return m_progress; }
    QPushButton* backButton() const { return m_back; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _followStatus();
    void _showUnreadable();

    qint64 m_invoiceId;
    QByteArray m_bytes;
    QBuffer* m_buffer;
    std::unique_ptr<PdfPages> m_pages;
    QLabel* m_error;
    QProgressBar* m_progress;
    QPushButton* m_back;
    QStackedLayout* m_area;
    bool m_unreadableShown = false;
};
