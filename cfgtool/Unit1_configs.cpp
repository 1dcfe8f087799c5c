// Switching, creating, copying and deleting configurations, each ending in a restart.
#include "base/Win1251.h"
#include "cfgtool/DropDownCombo.h"
#include "cfgtool/Unit1.h"
#include "core/ConfigUnit.h"
#include "gui/Dialogs.h"
#include "gui/TextConvert.h"
#include "platform/ProgramStart.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Why a new configuration cannot have this name; empty when it can. A "\" would make it a
// key inside another configuration.
QString nameProblem(const QString& name) {
    if (name.contains(QLatin1Char('\\')))
        return QStringLiteral("Имя конфигурации не может содержать знак «\\».");
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("Имя конфигурации не может содержать управляющие знаки.");
    bool ok = true;
    win1251::fromUtf16(name.toStdU16String(), &ok);
    if (!ok)
        return QStringLiteral("Имя конфигурации «%1» содержит знаки, которые нельзя сохранить в "
                              "реестре настроек. Выберите другое имя.")
            .arg(name);
    return {};
}

} // namespace

void TForm1::CfgNameComboClick() {
    if (QuerySave())
        RestartWithConfig();
}

void TForm1::CfgNameComboExit() {
    const QString name = CfgNameCombo->currentText();
    if (configExists(toCp1251(name)))
        return;
    if (const QString problem = nameProblem(name); !problem.isEmpty()) {
        showError(problem);
        return;
    }
    if (Dialogs::instance().confirm(
            this, QStringLiteral("Конфигурация не существует - создать?")) != Dialogs::Answer::Yes)
        return;
    if (Dialogs::instance().confirm(
            this, QStringLiteral("Копировать информацию из текущей конфигурации?")) ==
        Dialogs::Answer::Yes) {
        const std::string activeName = ConfigName;
        ConfigName = toCp1251(name);
        if (!StoreSettings()) {
            // Nothing was created; the active configuration stays the one being edited.
            ConfigName = activeName;
            return;
        }
    }
    RestartWithConfig();
}

void TForm1::Button1Click() {
    const QString name = CfgNameCombo->currentText();
    // An empty box names no configuration (and never the key that holds them all).
    if (name.isEmpty())
        return;
    if (Dialogs::instance().confirm(this, QStringLiteral("Действительно удалить?")) !=
        Dialogs::Answer::Yes)
        return;
    deleteConfig(toCp1251(name));
    // Names compare without regard to letter case in the registry, so every entry of that
    // name has gone; restarting on one of them would create it again.
    for (int i = CfgNameCombo->count() - 1; i >= 0; --i)
        if (CfgNameCombo->itemText(i).compare(name, Qt::CaseInsensitive) == 0)
            CfgNameCombo->removeItem(i);
    if (CfgNameCombo->count() > 0)
        restartOn(CfgNameCombo->itemText(0));
    else
        close();
}

void TForm1::RestartWithConfig() {
    restartOn(CfgNameCombo->currentText());
}

// The new run starts while this one finishes its message loop; whether it starts is not
// checked: either way this run ends.
void TForm1::restartOn(const QString& name) {
    close();
    QCoreApplication::quit();
    ProgramStart::instance().start(toCp1251(QCoreApplication::applicationFilePath()),
                                   {toCp1251(name)});
}
