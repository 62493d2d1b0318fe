#include "Form1.h"

#include "Gamen.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

void Form1::Command6_Click()
{
    const QString prompt = QStringLiteral("名前を入力してください。\n\n名前を入力しないと印刷できません。");
    const QString name = QInputDialog::getText(this, QStringLiteral("印刷"), prompt);
    if (name.isEmpty())
        return;
    Label7->setText(QStringLiteral("名前：") + name);
    Label7->adjustSize();
    gamen->canvas().takePicture();

    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull()) {
        QMessageBox::warning(this, QStringLiteral("印刷"),
                             QStringLiteral("印刷できませんでした。\n\nプリンターが設定されていません。"));
        return;
    }
    QPrinter printer(target, QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    const QPixmap window = grab();
    QPainter painter;
    if (!painter.begin(&printer)) {
        QMessageBox::warning(this, QStringLiteral("印刷"),
                             QStringLiteral("印刷できませんでした。\n\nプリンター「%1」を使えません。").arg(target.printerName()));
        return;
    }
    const QRect page = painter.viewport();
    QSize size = window.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(window.rect());
    painter.drawPixmap(0, 0, window);
    painter.end();
}

void Form1::Command2_Click()
{
    close();
    QApplication::quit();
}
