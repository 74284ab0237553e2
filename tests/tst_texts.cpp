// Every text of every language fits where the windows put it, in the game's
// own font, at the scales screens use: a text line inside its window and
// clear of the other lines, a button's caption inside the button.

#include "forms/Graphics.h"
#include "game/Game.h"
#include "game/Layout.h"
#include "game/Play.h"
#include "game/Text.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRectF>
#include <QTest>

#include <string>
#include <vector>

using namespace rivanelle;
namespace L = layout;

namespace {

struct Line
{
    int control;
    QString text;
    QRectF area;
};

// The font as a screen at `scale` draws it, measured back in the window's
// own pixels.
QRectF measured(const QString &text, int pixelHeight, bool bold, qreal scale, QPointF at)
{
    QFont font = uiFont(pixelHeight, bold);
    font.setPixelSize(qRound(pixelHeight * scale));
    const QFontMetricsF metrics(font);
    return QRectF(at, QSizeF(metrics.horizontalAdvance(text), metrics.height()) / scale);
}

// Everything a control may come to say in `language`.
std::vector<std::string_view> textsOf(Window window, int control, int language)
{
    Play play(language);
    const L::Control &c = layoutOf(window).controls[std::size_t(control)];
    std::vector<std::string_view> texts{play.view(window, control).text};
    if (window == Window::Board && c.name == "Label1") {
        for (Outcome o : {Outcome::LoupMangeChevre, Outcome::ChevreMangeChou, Outcome::ToutMange})
            texts.push_back(message(o, language));
    } else if (window == Window::Board && c.name == "Label3") {
        texts.push_back("99");
    } else if (window == Window::Board && c.name == "Label4") {
        texts = {tripWord(0, language), tripWord(1, language), tripWord(2, language)};
    }
    return texts;
}

} // namespace

class TextsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStringList families;
        for (std::string_view family : L::fontFamilies)
            families << QString::fromUtf8(family.data(), qsizetype(family.size()));
        setUiFontFamilies(families);
        // Measured in the face the windows use, not a stand-in.
        QVERIFY2(QFontInfo(uiFont(13)).family() == families.first(), qPrintable(QFontInfo(uiFont(13)).family()));
    }

    void everyTextFits_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<qreal>("scale");
        for (int language = 0; language < text::languageCount(); ++language) {
            for (qreal scale : {1.0, 1.25, 1.5, 2.0, 3.0}) {
                const std::string code(text::code(language));
                QTest::addRow("%s at %g", code.c_str(), scale) << language << scale;
            }
        }
    }

    void everyTextFits()
    {
        QFETCH(int, language);
        QFETCH(qreal, scale);
        for (Window window : {Window::Board, Window::Rules, Window::Solution}) {
            const L::Form &form = layoutOf(window);
            const QRectF client(0, 0, form.clientWidth, form.clientHeight);
            std::vector<Line> lines;
            for (int i = 0; i < int(form.controls.size()); ++i) {
                const L::Control &c = form.controls[std::size_t(i)];
                if (c.kind != L::Kind::Text && c.kind != L::Kind::Button)
                    continue;
                for (std::string_view said : textsOf(window, i, language)) {
                    QString text = QString::fromUtf8(said.data(), qsizetype(said.size()));
                    if (text.isEmpty())
                        continue;
                    const QString where = QString::fromUtf8(form.name.data()) + QLatin1Char('-')
                        + QString::fromUtf8(c.name.data()) + QStringLiteral(": \"") + text + QLatin1Char('"');
                    if (c.kind == L::Kind::Button) {
                        // The caption and the frame's margins of the style.
                        text.remove(QLatin1Char('&'));
                        const QRectF caption = measured(text, c.pixelHeight, c.bold, scale, QPointF());
                        QVERIFY2(caption.width() + 12 <= c.width && caption.height() <= c.height,
                                 qPrintable(where + QStringLiteral(" is %1 wide").arg(caption.width())));
                        continue;
                    }
                    const Line line{i, text, measured(text, c.pixelHeight, c.bold, scale, QPointF(c.left, c.top))};
                    QVERIFY2(client.contains(line.area),
                             qPrintable(where + QStringLiteral(" ends at %1").arg(line.area.right())));
                    for (const Line &other : lines) {
                        QVERIFY2(other.control == i || !other.area.intersects(line.area),
                                 qPrintable(where + QStringLiteral(" runs into \"") + other.text + QLatin1Char('"')));
                    }
                    lines.push_back(line);
                }
            }
        }
    }
};

QTEST_MAIN(TextsTest)
#include "tst_texts.moc"
