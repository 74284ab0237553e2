#include "desktop/GameForm.h"

#include "forms/Graphics.h"

constinit rivanelle::Play jeu;

namespace L = rivanelle::layout;

QColor toQColor(L::Colour colour)
{
    return QColor(colour.r, colour.g, colour.b);
}

TGameForm::TGameForm(rivanelle::Window window)
    : TForm(rivanelle::layoutOf(window).name.data(), toQString(jeu.caption(window)),
            QSize(rivanelle::layoutOf(window).clientWidth, rivanelle::layoutOf(window).clientHeight),
            toQColor(rivanelle::layoutOf(window).colour), rivanelle::layoutOf(window).borderless)
    , m_window(window)
    , m_controls(rivanelle::layoutOf(window).controls.size(), nullptr)
{
}

QRect TGameForm::areaOf(const L::Control &line)
{
    return QRect(line.left, line.top, line.width, line.height);
}

QString TGameForm::text(const L::Control &line)
{
    return toQString(rivanelle::text::translate(jeu.language(), line.text));
}

QString TGameForm::pictureOf(const L::Control &line)
{
    return QStringLiteral(":/pictures/") + toQString(line.picture);
}

void TGameForm::adopt(QWidget *control, int index)
{
    const L::Control &line = rivanelle::layoutOf(m_window).controls[std::size_t(index)];
    const rivanelle::ControlLabels labels = jeu.labels(m_window, index);
    if (auto *button = qobject_cast<TButton *>(control))
        button->setFont(uiFont(line.pixelHeight, line.bold));
    if (auto *picture = qobject_cast<TImage *>(control))
        picture->setKey(toQtKey(labels.key));
    if (!labels.accessibleName.empty())
        control->setAccessibleName(toQString(labels.accessibleName));
    if (!labels.accessibleDescription.empty())
        control->setAccessibleDescription(toQString(labels.accessibleDescription));
    if (!labels.toolTip.empty())
        control->setToolTip(toQString(labels.toolTip));
    if (!line.shown)
        control->hide();
    m_controls[std::size_t(index)] = control;
}

void TGameForm::draw()
{
    // Every control to be hidden goes before any is shown, so that no figure
    // ever stands on both banks.
    for (bool showing : {false, true}) {
        for (std::size_t i = 0; i < m_controls.size(); ++i) {
            QWidget *control = m_controls[i];
            const rivanelle::ControlView view = jeu.view(m_window, int(i));
            if (!control || view.shown != showing)
                continue;
            if (auto *picture = qobject_cast<TImage *>(control))
                picture->setEnabled(view.enabled);
            if (auto *line = qobject_cast<TLabel *>(control)) {
                const QString caption = toQString(view.text);
                if (line->caption() != caption)
                    line->setCaption(caption);
            }
            control->setVisible(view.shown);
        }
    }
    setColor(toQColor(jeu.colour(m_window)));
}

rivanelle::Effect TGameForm::press(const QWidget *control)
{
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i] == control)
            return jeu.press(m_window, int(i), now());
    }
    return rivanelle::Effect::None;
}

std::pair<bool, QWidget *> TGameForm::keyTarget(const Key &key) const
{
    const QByteArray name = key.name.toLatin1();
    const auto target = jeu.keyTarget(m_window, {std::string_view(name.constData(), std::size_t(name.size())),
                                                 key.alt, key.control});
    return {target.bound, target.control >= 0 ? m_controls[std::size_t(target.control)] : nullptr};
}

void TGameForm::hideEvent(QHideEvent *event)
{
    // Closed by the window system too (a close box): the game knows it shut.
    jeu.closed(m_window);
    TForm::hideEvent(event);
}
