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
      <text id="MAIN_MENU_START" text="Играть"/>
      <text id="MAIN_MENU_PROFILES" text="Игроки"/>
      <text id="MAIN_MENU_OPTIONS" text="Настройки"/>
      <text id="MAIN_MENU_RECORDS" text="Рекорды"/>
      <text id="MAIN_MENU_HELP" text="Помощь"/>
      <text id="MAIN_MENU_EXIT" text="Выход"/>
      <text id="profile_welcome" text="Добро пожаловать,"/>
      <text id="NEW_PROFILE_TITLE" text="Новый игрок"/>
      <text id="RENAME_PROFILE_TITLE" text="Сменить имя"/>
      <text id="ENTER_YOUR_NAME" text="Введите ваше имя:"/>
      <text id="DELETE_PROFILE_TITLE" text="Удалить игрока?"/>
      <text id="DELETE_PROFILE_TEXT_0" text="Все достижения будут потеряны."/>
      <text id="DELETE_PROFILE_TEXT_1" text="Удалить"/>
      <text id="DELETE_PROFILE_TEXT_3" text="?"/>
      <text id="PROFILE_NAME_CONFLICT_TITLE" text="Имя занято"/>
      <text id="PROFILE_NAME_CONFLICT_TEXT_0" text="Игрок с таким именем"/>
      <text id="PROFILE_NAME_CONFLICT_TEXT_1" text="уже есть."/>
      <text id="PROFILE_NAME_CONFLICT_TEXT_2" text="Выберите другое."/>
      <text id="profile_name_invalid_title" text="Это имя нельзя взять"/>
      <text id="profile_name_invalid_text" text="Имя должно быть коротким, из букв, цифр и знаков."/>
      <text id="new_record_title" text="Новый рекорд!"/>
      <text id="new_record_text" text="Ваше имя вошло в первую десятку."/>
      <text id="RECORDS_TITLE" text="Рекорды"/>
      <text id="PROFILES_TITLE" text="Игроки"/>
      <text id="PROFILES_NEW" text="Новый"/>
      <text id="PROFILES_RENAME" text="Переименовать"/>
      <text id="PROFILES_DELETE" text="Удалить"/>
      <text id="PROFILES_BACK" text="Назад"/>
      <text id="CREDITS_0" text="Заклятие Орвалески"/>
      <text id="CREDITS_1" text="Сделано командой Halvernox Play"/>
      <text id="CREDITS_2" text="Спасибо за игру"/>
    </section>
    <section name="trophy_help">
      <text id="inactive_0" text="Ещё не получен: Выигрывайте уровни без заклинаний."/>
      <text id="inactive_0_title" text="Чистое мастерство"/>
      <text id="inactive_1" text="Ещё не получен: Выиграйте много уровней."/>
      <text id="inactive_1_title" text="Путешественник"/>
      <text id="inactive_2" text="Ещё не получен: Собирайте длинные серии."/>
      <text id="inactive_2_title" text="Мастер серий"/>
      <text id="inactive_3" text="Ещё не получен: Наберите много очков."/>
      <text id="inactive_3_title" text="Рекордные очки"/>
      <text id="inactive_4" text="Ещё не получен: Поставьте рекорд."/>
      <text id="inactive_4_title" text="Рекордсмен"/>
      <text id="inactive_5" text="Ещё не получен: Положитесь на удачу."/>
      <text id="inactive_5_title" text="Везунчик"/>
      <text id="inactive_6" text="Ещё не получен: Побеждайте снова и снова."/>
      <text id="inactive_6_title" text="Чемпион"/>
      <text id="inactive_7" text="Ещё не получен: Собирайте монеты."/>
      <text id="inactive_7_title" text="Казначей"/>
      <text id="inactive_8" text="Ещё не получен: Пройдите все этапы."/>
      <text id="inactive_8_title" text="Всё пройдено"/>
      <text id="inactive_9" text="Ещё не получен: Наполните флакон маны."/>
      <text id="inactive_9_title" text="Хранитель маны"/>
      <text id="bronze_0" text="Бронза: Выигрывайте уровни без заклинаний."/>
      <text id="bronze_0_title" text="Чистое мастерство"/>
      <text id="bronze_1" text="Бронза: Выиграйте много уровней."/>
      <text id="bronze_1_title" text="Путешественник"/>
      <text id="bronze_2" text="Бронза: Собирайте длинные серии."/>
      <text id="bronze_2_title" text="Мастер серий"/>
      <text id="bronze_3" text="Бронза: Наберите много очков."/>
      <text id="bronze_3_title" text="Рекордные очки"/>
      <text id="bronze_4" text="Бронза: Поставьте рекорд."/>
      <text id="bronze_4_title" text="Рекордсмен"/>
      <text id="bronze_5" text="Бронза: Положитесь на удачу."/>
      <text id="bronze_5_title" text="Везунчик"/>
      <text id="bronze_6" text="Бронза: Побеждайте снова и снова."/>
      <text id="bronze_6_title" text="Чемпион"/>
      <text id="bronze_7" text="Бронза: Собирайте монеты."/>
      <text id="bronze_7_title" text="Казначей"/>
      <text id="bronze_8" text="Бронза: Пройдите все этапы."/>
      <text id="bronze_8_title" text="Всё пройдено"/>
      <text id="bronze_9" text="Бронза: Наполните флакон маны."/>
      <text id="bronze_9_title" text="Хранитель маны"/>
      <text id="silver_0" text="Серебро: Выигрывайте уровни без заклинаний."/>
      <text id="silver_0_title" text="Чистое мастерство"/>
      <text id="silver_1" text="Серебро: Выиграйте много уровней."/>
      <text id="silver_1_title" text="Путешественник"/>
      <text id="silver_2" text="Серебро: Собирайте длинные серии."/>
      <text id="silver_2_title" text="Мастер серий"/>
      <text id="silver_3" text="Серебро: Наберите много очков."/>
      <text id="silver_3_title" text="Рекордные очки"/>
      <text id="silver_4" text="Серебро: Поставьте рекорд."/>
      <text id="silver_4_title" text="Рекордсмен"/>
      <text id="silver_5" text="Серебро: Положитесь на удачу."/>
      <text id="silver_5_title" text="Везунчик"/>
      <text id="silver_6" text="Серебро: Побеждайте снова и снова."/>
      <text id="silver_6_title" text="Чемпион"/>
      <text id="silver_7" text="Серебро: Собирайте монеты."/>
      <text id="silver_7_title" text="Казначей"/>
      <text id="silver_8" text="Серебро: Пройдите все этапы."/>
      <text id="silver_8_title" text="Всё пройдено"/>
      <text id="silver_9" text="Серебро: Наполните флакон маны."/>
      <text id="silver_9_title" text="Хранитель маны"/>
      <text id="gold_0" text="Золото: Выигрывайте уровни без заклинаний."/>
      <text id="gold_0_title" text="Чистое мастерство"/>
      <text id="gold_1" text="Золото: Выиграйте много уровней."/>
      <text id="gold_1_title" text="Путешественник"/>
      <text id="gold_2" text="Золото: Собирайте длинные серии."/>
      <text id="gold_2_title" text="Мастер серий"/>
      <text id="gold_3" text="Золото: Наберите много очков."/>
      <text id="gold_3_title" text="Рекордные очки"/>
      <text id="gold_4" text="Золото: Поставьте рекорд."/>
      <text id="gold_4_title" text="Рекордсмен"/>
      <text id="gold_5" text="Золото: Положитесь на удачу."/>
      <text id="gold_5_title" text="Везунчик"/>
      <text id="gold_6" text="Золото: Побеждайте снова и снова."/>
      <text id="gold_6_title" text="Чемпион"/>
      <text id="gold_7" text="Золото: Собирайте монеты."/>
      <text id="gold_7_title" text="Казначей"/>
      <text id="gold_8" text="Золото: Пройдите все этапы."/>
      <text id="gold_8_title" text="Всё пройдено"/>
      <text id="gold_9" text="Золото: Наполните флакон маны."/>
      <text id="gold_9_title" text="Хранитель маны"/>
    </section>
  </resource>
</resources>
