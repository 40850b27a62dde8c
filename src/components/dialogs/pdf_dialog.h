#pragma once

#include <QByteArray>
#include <QDialog>

class QBuffer;
class QLabel;
class QPdfDocument;
class QPdfView;
class QProgressBar;
class QPushButton;
class QStackedLayout;

// An invoice's PDF, 80 % of the window wide and high: a back arrow at the top left (it closes
// the viewer accepted) over a grey area of 75 % of the window height. The pages are shown one
// under the other; the cashier scrolls, drags the page to pan, and zooms with Ctrl + wheel,
// Ctrl + plus, Ctrl + minus, Ctrl + 0 (back to the page width). Bytes the renderer cannot read
// (an error page instead of a PDF) show the support text with the invoice's identifier, white
// on red, and the same text as an error message.
class PdfDialog : public QDialog {
    Q_OBJECT
public:
    static QString unreadableText(qint64 invoiceId);

    PdfDialog(QByteArray bytes, qint64 invoiceId, QWidget* screen);
    ~PdfDialog() override;

    QPdfDocument* document() const { return m_document; }
    QPdfView* view() const { return m_view; }
    QLabel* errorLabel() const { return m_error; }
    QProgressBar* progress() const { return m_progress; }
    QPushButton* backButton() const { return m_back; }

    // Ctrl + wheel and the keys above: one step in or out, or back to the page width.
    void zoomIn();
    void zoomOut();
    void resetZoom();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _followStatus();
    void _showUnreadable();
    void _zoomBy(double factor);

    qint64 m_invoiceId;
    QByteArray m_bytes;
    QBuffer* m_buffer;
    QPdfDocument* m_document;
    QPdfView* m_view;
    QLabel* m_error;
    QProgressBar* m_progress;
    QPushButton* m_back;
    QStackedLayout* m_area;
    QPoint m_dragStart;
    bool m_unreadableShown = false;
};
