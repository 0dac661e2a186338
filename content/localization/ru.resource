<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="ru" type="text">
    <section name="common">
      <text id="EXIT_TITLE" text="Покинуть Орвалеску?"/>
      <text id="EXIT_TEXT_0" text="Заклинание ещё не закончено."/>
      <text id="EXIT_TEXT_1" text="Ваши успехи сохранятся"/>
      <text id="EXIT_TEXT_2" text="до вашего возвращения."/>
      <text id="expert" text="Старый мастер Орвал"/>
    </section>
  </resource>
</resources>
