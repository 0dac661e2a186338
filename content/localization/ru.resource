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
      <text id="icon_bomb_popup" text="Бомба: взрывает фишки вокруг клетки."/>
      <text id="icon_time_popup" text="Обмен: меняет местами любые две фишки."/>
      <text id="icon_explosion_popup" text="Взрыв: очищает ряд и столбец."/>
      <text id="icon_shuffle_popup" text="Перемешивание: раскладывает поле заново."/>
      <text id="icon_discard_popup" text="Сброс: убирает все фишки одного цвета."/>
      <text id="good_combo" text="Хорошая серия x"/>
      <text id="excellent_combo" text="Отличная серия x"/>
      <text id="perfect_combo" text="Идеальная серия x"/>
      <text id="GAME_MENU_EXIT" text="Главное меню"/>
      <text id="GAME_MENU_BACK" text="Вернуться в игру"/>
      <text id="GAME_MENU_HELP" text="Помощь"/>
    </section>
  </resource>
</resources>
