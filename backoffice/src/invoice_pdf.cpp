/*
 * Draws an invoice onto A4 pages held in memory and returns the PDF bytes. PageWriter owns the
 * painter and a vertical cursor, y: text draws at the cursor without moving it, and the caller
 * advances it after each row. The drawing runs from top to bottom: headings, client, article
 * table, VAT per code, totals. Amounts arrive as ready text and are printed as they are, with no
 * arithmetic here.
 */
#include "invoice_pdf.h"

#include <QBuffer>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <functional>

namespace {

// Layout in points (1/72 inch) on an A4 page, 1 point per device unit.
constexpr int pageWidth = 595;
constexpr int pageHeight = 842;
constexpr int margin = 40;
constexpr int rowHeight = 14;

struct Column
{
    const char *title;
    int x;
    int width;
    Qt::Alignment alignment;
};

// Each x is the left edge of a cell, and the gaps of 2 points keep neighbours apart. The last
// column ends at margin + 515 = 555, which is pageWidth - margin, in line with the rules drawn
// across the page. The order must match the cells array in render.
const Column columns[] = {
    {"Code", margin, 60, Qt::AlignLeft},
    {"Désignation", margin + 62, 200, Qt::AlignLeft},
    {"Qté", margin + 264, 36, Qt::AlignRight},
    {"C.V", margin + 302, 30, Qt::AlignRight},
    {"PU HT", margin + 334, 50, Qt::AlignRight},
    {"PU net", margin + 386, 50, Qt::AlignRight},
    {"TVA", margin + 438, 30, Qt::AlignRight},
    {"Total HT", margin + 470, 45, Qt::AlignRight},
};

class PageWriter
{
public:
    explicit PageWriter(QPdfWriter &writer) : m_writer(writer), m_painter(&writer)
    {
        // Window and viewport together map the 595 by 842 layout onto the whole page, whatever the
        // writer's size in device units. The writer's page size, margins and resolution must be
        // set before this runs, as its width and height are read here.
        m_painter.setWindow(0, 0, pageWidth, pageHeight);
        m_painter.setViewport(0, 0, writer.width(), writer.height());
    }

    QPainter &painter() { return m_painter; }
    int &y() { return m_y; }

    void text(int x, int width, const QString &value, Qt::Alignment alignment = Qt::AlignLeft)
    {
        m_painter.drawText(QRect(x, m_y, width, rowHeight), int(alignment | Qt::AlignVCenter), value);
    }

    void ensureRoom(int height, const std::function<void()> &onNewPage)
    {
        // The lowest usable position is 842 - 40 = 802. A 14 point row at y 788 ends exactly there
        // and still fits; at 789 it moves to a new page.
        if (m_y + height <= pageHeight - margin)
            return;
        m_writer.newPage();
        // The cursor is reset before the callback, which may draw at the top of the new page and
        // move it further down.
        m_y = margin;
        onNewPage();
    }

private:
    QPdfWriter &m_writer;
    QPainter m_painter;
    int m_y = margin;
};

QFont font(int pointSize, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Pixel size, not point size, so that letters are measured in the same layout units as the
    // rows and columns.
    f.setPixelSize(pointSize);
    f.setBold(bold);
    return f;
}

void tableHeader(PageWriter &page)
{
    page.painter().setFont(font(8, true));
    for (const Column &column : columns)
        page.text(column.x, column.width, QString::fromUtf8(column.title), column.alignment);
    page.y() += rowHeight;
    page.painter().drawLine(margin, page.y(), pageWidth - margin, page.y());
    page.y() += 4;
    // Leaves the regular font set for the rows that follow, including after a page break in the
    // middle of the table.
    page.painter().setFont(font(8));
}

}  // namespace

QByteArray InvoicePdf::render(const QJsonObject &invoice, const QJsonArray &lines)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // No margins from the writer: the layout keeps its own of 40 points, and the drawing area is
    // the full sheet.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    writer.setTitle(QStringLiteral("Facture %1").arg(invoice["number"].toString()));
    writer.setCreator(QStringLiteral("Korvell back-office de démonstration"));

    {
        // The inner block ends the painter's life before the buffer is closed. Ending the painting
        // is what completes the PDF, so closing the buffer or returning the bytes earlier would
        // give an unfinished document.
        PageWriter page(writer);
        QPainter &painter = page.painter();

        painter.setFont(font(16, true));
        page.text(margin, 300, QStringLiteral("Korvell Distribution"));
        page.text(pageWidth - margin - 220, 220, QStringLiteral("FACTURE"), Qt::AlignRight);
        page.y() += 20;
        painter.setFont(font(9));
        page.text(margin, 300, QStringLiteral("12 rue des Halles, 69002 Lyon"));
        page.text(pageWidth - margin - 220, 220, QStringLiteral("N° %1").arg(invoice["number"].toString()),
                  Qt::AlignRight);
        page.y() += rowHeight;
        page.text(pageWidth - margin - 220, 220, QStringLiteral("Date : %1").arg(invoice["date"].toString()),
                  Qt::AlignRight);
        page.y() += rowHeight;
        page.text(pageWidth - margin - 220, 220,
                  QStringLiteral("Échéance : %1").arg(invoice["due_date"].toString()), Qt::AlignRight);
        page.y() += 2 * rowHeight;

        painter.setFont(font(10, true));
        page.text(margin + 280, 235, invoice["client_name"].toString());
        page.y() += rowHeight;
        painter.setFont(font(9));
        for (const QString &line : {QStringLiteral("Code client : %1").arg(invoice["client_code"].toString()),
                                    invoice["address"].toString(),
                                    QStringLiteral("%1 %2").arg(invoice["zip_code"].toString(),
                                                                invoice["city"].toString()),
                                    QStringLiteral("SIRET : %1").arg(invoice["client_siret"].toString())}) {
            page.text(margin + 280, 235, line);
            page.y() += rowHeight;
        }
        page.y() += rowHeight;

        tableHeader(page);
        for (const QJsonValue &value : lines) {
            // Checked before each row, so a row is not split across pages, and each new page of
            // articles repeats the column titles.
            page.ensureRoom(rowHeight, [&] { tableHeader(page); });
            const QJsonObject line = value.toObject();
            // Same order as columns. toString gives an empty text for a member that is not a
            // string, so only the packaging, a JSON number, is converted.
            const QString cells[] = {line["article_code"].toString(), line["article_name"].toString(),
                                     line["quantity"].toString(),
                                     QString::number(line["article_packaging"].toInteger()),
                                     line["unit_price_without_tax"].toString(),
                                     line["net_unit_price"].toString(), line["vat_code"].toString(),
                                     line["total_without_tax"].toString()};
            for (int i = 0; i < 8; ++i) {
                // Measured with the font in use, so a long article name is cut with an ellipsis at
                // its column's edge and does not run into the quantity.
                const QString cell = painter.fontMetrics().elidedText(cells[i], Qt::ElideRight, columns[i].width);
                page.text(columns[i].x, columns[i].width, cell, columns[i].alignment);
            }
            page.y() += rowHeight;
        }
        // The callback is empty because no article rows follow: if a page starts here, it carries
        // no column titles.
        page.ensureRoom(10 * rowHeight, [] {});
        page.y() += 4;
        painter.drawLine(margin, page.y(), pageWidth - margin, page.y());
        page.y() += 8;

        painter.setFont(font(8, true));
        page.text(margin, 60, QStringLiteral("Code TVA"));
        page.text(margin + 60, 60, QStringLiteral("Base HT"), Qt::AlignRight);
        page.text(margin + 130, 60, QStringLiteral("TVA"), Qt::AlignRight);
        page.y() += rowHeight;
        painter.setFont(font(8));
        QMap<QString, QString> rateByCode;
        // One rate per code: when several lines share a code, the last one read supplies the rate.
        for (const QJsonValue &line : lines)
            rateByCode.insert(line["vat_code"].toString(), line["rate"].toString());
        for (int code = 1; code <= 4; ++code) {
            const QString base = invoice[QStringLiteral("amount_without_tax_%1").arg(code)].toString();
            // Compared as text, so this relies on a zero amount being written exactly "0.00".
            // Codes without a base take no row.
            if (base == QLatin1String("0.00"))
                continue;
            page.text(margin, 60, QStringLiteral("%1 (%2 %)").arg(code).arg(rateByCode.value(QString::number(code))));
            page.text(margin + 60, 60, base, Qt::AlignRight);
            page.text(margin + 130, 60, invoice[QStringLiteral("amount_vat_%1").arg(code)].toString(),
                      Qt::AlignRight);
            page.y() += rowHeight;
        }

        page.y() += rowHeight;
        const std::pair<QString, QString> totals[] = {
            {QStringLiteral("Total HT"), invoice["total_without_tax"].toString()},
            {QStringLiteral("Total TVA"), invoice["total_vat"].toString()},
            {QStringLiteral("Total TTC"), invoice["total_with_tax"].toString()},
            {QStringLiteral("Reste à payer"), invoice["remaining_amount"].toString()},
        };
        for (const auto &[label, amount] : totals) {
            painter.setFont(font(10, label == QLatin1String("Total TTC")));
            // Labels run from x 315 to 455 and amounts from 455 to 555, so the amounts end at the
            // right margin.
            page.text(pageWidth - margin - 240, 140, label);
            page.text(pageWidth - margin - 100, 100, amount + QStringLiteral(" €"), Qt::AlignRight);
            page.y() += rowHeight + 2;
        }
    }
    buffer.close();
    return bytes;
}
