// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Answers the modal dialogs of a print from inside their own event loops, as
// a user would: the name prompt with the keyboard or an input method, the save
// dialog by typing a path, and every message box by reading it and pressing
// OK, or the button the test asks for.

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

// Whether the name label shows "名前：" and the name: whole, or cut with "…"
// where it would pass the canvas's right edge.
inline bool ShowsName(const QLabel *label, const QString &name, int canvasWidth)
{
    const QString whole = QStringLiteral("名前：") + name;
    const QString shown = label->text();
    if (label->geometry().right() >= canvasWidth)
        return false;
    if (shown == whole)
        return true;
    return shown.endsWith(QChar(u'…')) && shown.size() > 4 && whole.startsWith(shown.chopped(1));
}

// Whether every line of a message holds Japanese: words of the system or of
// the print service are never a line of their own.
inline bool JapaneseOnEveryLine(const QString &message)
{
    for (const QString &line : message.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QList<uint> characters = line.toUcs4();
        if (std::none_of(characters.begin(), characters.end(), [](uint c) {
                const QChar::Script script = QChar::script(c);
                return script == QChar::Script_Hiragana || script == QChar::Script_Katakana || script == QChar::Script_Han;
            }))
            return false;
    }
    return true;
}

class PrintDialogs : public QObject
{
public:
    struct Prompt
    {
        QString title;
        QString label;
        QString initialText;
        int labelHeight = 0;
        int lineSpacing = 0;
        bool inputMethod = false;
    };

    PrintDialogs()
    {
        m_poll.setInterval(0);
        connect(&m_poll, &QTimer::timeout, this, &PrintDialogs::poll);
        m_poll.start();
    }

    // What the next prompt gets; without it, the prompt is cancelled.
    void onPrompt(std::function<void(QInputDialog *, QLineEdit *)> answer) { m_answer = std::move(answer); }
    // What the next message boxes get, in turn; past these, OK.
    void onMessage(std::function<void(QMessageBox *)> answer) { m_messageAnswers.append(std::move(answer)); }
    // What the next save dialogs get, in turn; past these, Cancel.
    void onSaveDialog(std::function<void(QFileDialog *)> answer) { m_saveAnswers.append(std::move(answer)); }

    struct SaveDialog
    {
        QString folder;
        QString fileName;
    };
    struct Seen
    {
        QList<Prompt> prompts;
        QStringList messages;
        QList<QStringList> messageButtons;
        QList<SaveDialog> saveDialogs;
    };
    Seen seen;

    static std::function<void(QMessageBox *)> press(const QString &buttonText)
    {
        return [buttonText](QMessageBox *box) {
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == buttonText) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            }
            QTest::qFail(qPrintable(QStringLiteral("no button %1 in: %2").arg(buttonText, box->text())), __FILE__, __LINE__);
            box->reject();
        };
    }

    // Types the path into the file name field and presses the dialog's save button.
    static std::function<void(QFileDialog *)> saveAs(const QString &path, std::function<void()> then = {})
    {
        return [path, then](QFileDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            // QFileDialog's own accept, as its save button calls it.
            static_cast<QDialog *>(dialog)->accept();
            if (then)
                then();
        };
    }

    static QPushButton *button(QInputDialog *dialog, QDialogButtonBox::StandardButton which)
    {
        return dialog->findChild<QDialogButtonBox *>()->button(which);
    }

    // Typed text committed by an input method, after a composition step.
    static void commit(QLineEdit *edit, const QString &text)
    {
        QInputMethodEvent composing(QStringLiteral("なまえ"), {});
        QCoreApplication::sendEvent(edit, &composing);
        QInputMethodEvent done;
        done.setCommitString(text);
        QCoreApplication::sendEvent(edit, &done);
    }

    // Typed on the keyboard, one key a character (characters of the basic plane only).
    static void keys(QLineEdit *edit, const QString &text)
    {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    static std::function<void(QInputDialog *, QLineEdit *)> typeThenOk(const QString &name)
    {
        return [name](QInputDialog *d, QLineEdit *edit) {
            commit(edit, name);
            QTest::mouseClick(button(d, QDialogButtonBox::Ok), Qt::LeftButton);
        };
    }
    static std::function<void(QInputDialog *, QLineEdit *)> keysThenOk(const QString &keys)
    {
        return [keys](QInputDialog *, QLineEdit *edit) {
            PrintDialogs::keys(edit, keys);
            QTest::keyClick(edit, Qt::Key_Return);
        };
    }
    static std::function<void(QInputDialog *, QLineEdit *)> keysThenCancel(const QString &keys)
    {
        return [keys](QInputDialog *d, QLineEdit *edit) {
            PrintDialogs::keys(edit, keys);
            QTest::mouseClick(button(d, QDialogButtonBox::Cancel), Qt::LeftButton);
        };
    }

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (auto *dialog = qobject_cast<QInputDialog *>(w)) {
            auto *edit = dialog->findChild<QLineEdit *>();
            auto *label = dialog->findChild<QLabel *>();
            seen.prompts.append({ dialog->windowTitle(), dialog->labelText(), edit->text(), label->height(),
                             label->fontMetrics().lineSpacing(), edit->testAttribute(Qt::WA_InputMethodEnabled) });
            const auto answer = std::exchange(m_answer, nullptr);
            if (answer)
                answer(dialog, edit);
            else
                dialog->reject();
        } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
            seen.messages.append(box->text());
            QStringList buttons;
            for (QAbstractButton *b : box->buttons())
                buttons.append(b->text());
            seen.messageButtons.append(buttons);
            if (!m_messageAnswers.isEmpty())
                m_messageAnswers.takeFirst()(box);
            else
                box->accept();
        } else if (auto *files = qobject_cast<QFileDialog *>(w)) {
            const auto *edit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            seen.saveDialogs.append({ files->directory().absolutePath(), edit ? edit->text() : QString() });
            if (!m_saveAnswers.isEmpty())
                m_saveAnswers.takeFirst()(files);
            else
                files->reject();
        }
    }

    QTimer m_poll;
    std::function<void(QInputDialog *, QLineEdit *)> m_answer;
    QList<std::function<void(QMessageBox *)>> m_messageAnswers;
    QList<std::function<void(QFileDialog *)>> m_saveAnswers;
};
