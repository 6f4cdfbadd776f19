/*
 * Checks how the form's layout follows the screen's pixel density, by comparing live widgets with
 * the designed bounds in the layout table. Each case builds a form, calls adaptDensity on it and
 * then measures. At 96 pixels per inch the bounds must equal the table's; at 144 they must follow
 * the ratio of the font heights, which is measured and not assumed to be 1.5. The last case checks
 * bounds that click handlers set later, after the adaptation.
 */
#include "support/handlers.h"
#include "widgets/button.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/picture_box.h"
#include "widgets/text_area.h"
#include "window/density.h"
#include "window/form.h"
#include "window/layout.h"

#include <QLineEdit>
#include <QTest>

class Density : public QObject {
    Q_OBJECT
private slots:
    void atNinetySixPixelsPerInchNothingIsScaledWhateverFontStandsIn()
    {
        TForm1 form;
        layout::adaptDensity(form, 96);
        form.Panel2->setVisible(true);
        for (const layout::WidgetRow& row : layout::table()) {
            QWidget* widget = layout::widget(form, row);
            if (!widget || qobject_cast<QLabel*>(widget) || qobject_cast<QLineEdit*>(widget))
                continue; // labels and the entry size themselves from their fonts
            QCOMPARE(widget->geometry(), row.bounds);
        }
        QCOMPARE(form.Label3->pos(), QPoint(280, 216));
        QCOMPARE(form.Label3->font().pixelSize(), 32);
        QCOMPARE(form.font().pixelSize(), 11);
    }

    void aDenserScreenScalesBoundsAndOwnFontsByTheTextHeightRatio()
    {
        TForm1 form;
        // Measured before adaptDensity changes the form's font, because the ratio below needs the
        // undensified height as its divisor.
        const int reference = QFontMetrics(form.font()).height();
        layout::adaptDensity(form, 144);
        QCOMPARE(form.font().pixelSize(), 17); // 11 × 1.5, rounded
        const double ratio = double(QFontMetrics(form.font()).height()) / reference;
        QVERIFY(ratio > 1.3 && ratio < 1.7);
        // Allows one pixel for rounding: with a ratio of 1.5, a designed 168 scales to 252 and 251
        // to 253 pass.
        auto near = [ratio](int scaled, int designed) {
            return qAbs(scaled - designed * ratio) <= 1.0;
        };
        QVERIFY(near(form.Image7->x(), 168));
        QVERIFY(near(form.Image7->width(), 100));
        QVERIFY(near(form.Panel1->width(), 417));
        QVERIFY(near(form.Label3->x(), 280));
        QVERIFY(near(form.Label1->y(), 24)); // inside its panel
        QVERIFY(near(form.Label3->font().pixelSize(), 32));
        QVERIFY(near(form.Label10->font().pixelSize(), 96));

        // Each label then fits its text in its scaled font, not its scaled bounds: on the board
        // and on the completion screen, which fit once they show.
        // The completion screen's widgets, made as it first shows, take the same ratio.
        form.Panel2->setVisible(true);
        QVERIFY(near(form.RichEdit1->x(), 776));
        QVERIFY(near(form.RichEdit1->height(), 337));
        QVERIFY(near(form.Button1->font().pixelSize(), 27));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const layout::WidgetRow& row : layout::table()) {
            auto* label = qobject_cast<QLabel*>(layout::widget(form, row));
            // Hidden labels are passed over, as a label fits its text only once it shows.
            if (!label || !label->isVisible())
                continue;
            const QFontMetrics metrics(label->font());
            QVERIFY2(label->size() ==
                         QSize(metrics.horizontalAdvance(label->text()), metrics.height()),
                     row.name);
        }
    }

    void boundsTheHandlersSetAreAdaptedAsTheTableIs_data()
    {
        QTest::addColumn<double>("pixelsPerInch");
        QTest::newRow("96 dpi") << 96.0;
        QTest::newRow("120 dpi") << 120.0;
        QTest::newRow("144 dpi") << 144.0;
    }
    void boundsTheHandlersSetAreAdaptedAsTheTableIs()
    {
        QFETCH(double, pixelsPerInch);
        TForm1 form;
        layout::adaptDensity(form, pixelsPerInch);
        // Taken after the adaptation, so the second click is compared with the scaled banner and
        // not the designed one.
        const QRect banner = form.Panel1->geometry();
        QRect board;
        // Unites the bounds of the client's children that are not hidden. The form is never shown
        // here, so isVisible() would be false for all of them; isHidden() tells only whether a
        // widget was hidden explicitly.
        for (QObject* child : form.client()->children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isHidden())
                board |= widget->geometry();

        handle(form, &TForm1::Image7Click, form.Image7);
        QVERIFY2(form.Panel1->geometry().contains(board), "the result screen covers the board");
        // Only at 96 is the unscaled rectangle exact; at 120 and 144 covering the board is the
        // whole requirement.
        if (pixelsPerInch == 96.0)
            QCOMPARE(form.Panel1->geometry(), board::resultScreen);

        handle(form, &TForm1::Panel1Click, form.Panel1);
        QCOMPARE(form.Panel1->geometry(), banner);
    }
};

QTEST_MAIN(Density)
#include "test_density.moc"
