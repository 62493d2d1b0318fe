// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Answers the modal dialogs of a print from inside their own event loops, as
// a user would: the name prompt with the keyboard or an input method, and
// every message box by reading it and pressing OK.

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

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

    struct Seen
    {
        QList<Prompt> prompts;
        QStringList messages;
    };
    Seen seen;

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
            box->accept();
        }
    }

    QTimer m_poll;
    std::function<void(QInputDialog *, QLineEdit *)> m_answer;
};
