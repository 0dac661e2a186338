<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="ru" type="text">
    <section name="common">
      <text id="EXIT_TITLE" text="Покинуть Орвалеску?"/>
      <text id="EXIT_TEXT_0" text="Заклинание ещё не закончено."/>
      <text id="EXIT_TEXT_1" text="Ваши успехи сохранятся"/>
      <text id="EXIT_TEXT_2" text="до вашего возвращения."/>
      <text id="expert" text="Старый мастер Орвал"/>
      <text id="BUTTON_YES" text="Да"/>
      <text id="BUTTON_NO" text="Нет"/>
      <text id="BUTTON_OK" text="Ок"/>
      <text id="BUTTON_CANCEL" text="Отмена"/>
      <text id="BUTTON_DEFAULTS" text="Сбросить"/>
      <text id="OPTIONS_TITLE" text="Настройки"/>
      <text id="OPTIONS_SOUND" text="Звуки"/>
      <text id="OPTIONS_MUSIC" text="Музыка"/>
      <text id="OPTIONS_FULL_SCREEN" text="Во весь экран"/>
      <text id="OPTIONS_RELAX_MODE" text="Без спешки"/>
      <text id="HELP_PAGE_1" text="Поменяйте две фишки, чтобы собрать три одного цвета."/>
      <text id="HELP_PAGE_2" text="Доведите каждый ключ до низа доски."/>
      <text id="HELP_PAGE_3" text="Тотемы колдуют, когда их мана полна."/>
    </section>
  </resource>
</resources>
