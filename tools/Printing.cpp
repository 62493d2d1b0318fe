// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

#include "Gamen.h"
#include "PrintJob.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace {

const QString PrintTitle = QStringLiteral("印刷");

// Printer names come from the print service and may hold anything: shown as plain text.
void TellNothingPrinted(QWidget *parent, const PrintFailure &failure)
{
    QString text = QStringLiteral("何も印刷されませんでした。\n\n%1\nプリンターを確かめてから、もう一度「印刷」を押してください。")
                       .arg(failure.reason);
    // What the print service said, for whoever looks after the printer.
    if (!failure.detail.isEmpty())
        text += QStringLiteral("\n\n（%1）").arg(failure.detail);
    QMessageBox box(QMessageBox::Warning, PrintTitle, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void Form1::Command6_Click()
{
    const QString prompt = QStringLiteral("名前を入力してください。\n\n名前を入力しないと印刷できません。");
    QInputDialog dialog(this);
    dialog.setWindowTitle(PrintTitle);
    dialog.setLabelText(prompt);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    const QString name = dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
    if (name.isEmpty())
        return;
    // A name is never read as markup.
    Label7->setTextFormat(Qt::PlainText);
    Label7->setText(QStringLiteral("名前：") + name);
    placeNameLabel();
    gamen->canvas().takePicture();

    const PrintFailure failure = PrintWindowImage(designImage());
    if (!failure.isNull())
        TellNothingPrinted(this, failure);
}

void Form1::Command2_Click()
{
    close();
    QApplication::quit();
}
