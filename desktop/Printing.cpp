// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Window.h"

#include "PdfSave.h"
#include "PrintJob.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

const QString PrintTitle = QString::fromUtf8(NameDialogFor(Request::Kind::Print).title);
const QString SaveTitle = QString::fromUtf8(NameDialogFor(Request::Kind::SavePdf).title);
const QString Cancel = QString::fromUtf8(NameDialogFor(Request::Kind::Print).cancel);
const QString SaveButton = QStringLiteral("PDFとして保存…");

// The window as the form lays it out; the page shows it at this size whatever
// the window's size on the screen.
constexpr QSize DesignSize(WindowGeometry::Width, WindowGeometry::Height);

// Under the title of what the name is for: a print, or the PDF of Ctrl+S.
QString AskForName(QWidget *parent, Request::Kind purpose)
{
    const NameDialogTexts texts = NameDialogFor(purpose);
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QString::fromUtf8(texts.title));
    dialog.setLabelText(QString::fromUtf8(texts.prompt));
    dialog.setOkButtonText(QString::fromUtf8(texts.ok));
    dialog.setCancelButtonText(QString::fromUtf8(texts.cancel));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

// A warning with OK and the save button; true when the save was chosen. Text
// that comes from the print service or the file system may hold anything:
// every message is plain text.
bool WarnOfferingSave(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *save = box.addButton(SaveButton, QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == save;
}

bool TellNothingPrinted(QWidget *parent, const PrintFailure &failure)
{
    QString text = QStringLiteral("何も印刷されませんでした。\n\n%1\nプリンターを確かめてから、もう一度「印刷」を押してください。"
                                  "\n「%2」で、このページをファイルに残すこともできます。")
                       .arg(failure.reason, SaveButton);
    // What the print service said, for whoever looks after the printer.
    if (!failure.detail.isEmpty())
        text += QStringLiteral("\n\n（%1）").arg(failure.detail);
    return WarnOfferingSave(parent, PrintTitle, text);
}

bool TellNotSaved(QWidget *parent, const SaveFailure &failure)
{
    QString text = QStringLiteral("PDFを保存できませんでした。\n\n%1\n「%2」で、ほかのフォルダーを選べます。").arg(failure.reason, SaveButton);
    if (!failure.detail.isEmpty())
        text += QStringLiteral("\n\n（%1）").arg(failure.detail);
    return WarnOfferingSave(parent, SaveTitle, text);
}

bool MayReplace(QWidget *parent, const QString &path)
{
    QMessageBox box(QMessageBox::Question, SaveTitle,
                    QStringLiteral("「%1」はもうあります。置き換えますか？").arg(QFileInfo(path).fileName()), QMessageBox::NoButton,
                    parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *replace = box.addButton(QStringLiteral("置き換える"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(Cancel, QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == replace;
}

// The toolkit's own dialog, the same on every desktop and in Japanese; the
// empty text when the user cancels.
QString ChooseFile(QWidget *parent, const QString &folder, const QString &fileName)
{
    QFileDialog dialog(parent, SaveTitle, folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("保存する場所："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("種類："));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
    dialog.setLabelText(QFileDialog::Reject, Cancel);
    dialog.selectFile(fileName);
    while (dialog.exec() == QDialog::Accepted) {
        const QString path = dialog.selectedFiles().value(0);
        if (path.isEmpty())
            continue;
        if (!QFileInfo::exists(path) || MayReplace(parent, path))
            return path;
    }
    return {};
}

} // namespace

// The board at its design size, whatever the window's size on the screen,
// drawn from the board's state by a view of its own.
void Window::paintPage(QPainter &painter, const QRect &page)
{
    // The ring on a chosen vertex is for the screen only.
    core.ShowKeyboardMarks(0);
    {
        FormView design;
        design.showBoard(core, false);
        PaintWindowPage(painter, design, DesignSize, page);
    }
    core.ShowKeyboardMarks(1);
    sync();
}

void Window::savePdf(const QString &name)
{
    QString folder = DocumentsFolder();
    QString fileName = ProposedFileName(name, QDate::currentDate());
    for (;;) {
        const QString path = ChooseFile(this, folder, fileName);
        if (path.isEmpty())
            return;
        const SaveFailure failure = WritePdf(path, QString::fromStdString(core.Label1.text()) + QStringLiteral("　") + QString::fromStdString(core.Label7.text()),
                                             [this](QPainter &painter, const QRect &page) { paintPage(painter, page); });
        if (failure.isNull() || !TellNotSaved(this, failure))
            return;
        // Tried again from where the user was, where that folder still exists.
        const QFileInfo chosen(path);
        if (chosen.absoluteDir().exists())
            folder = chosen.absolutePath();
        fileName = chosen.fileName();
    }
}

QString Window::takeName(Request::Kind purpose)
{
    return AskForName(this, purpose);
}

void Window::printPage(const std::string &name)
{
    const PrintFailure failure = PrintPage([this](QPainter &painter, const QRect &page) { paintPage(painter, page); });
    if (!failure.isNull() && TellNothingPrinted(this, failure))
        savePdf(QString::fromStdString(name));
}

void Window::SaveAsPdf()
{
    core.SaveAsPdf();
    sync();
}

