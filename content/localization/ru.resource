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
      <text id="HIT_MOUSE_BUTTON_TO_CONTINUE" text="Щёлкните, чтобы продолжить"/>
      <text id="LEVEL_COMPLETE" text="Уровень пройден!"/>
      <text id="TIME_IS_UP" text="Время вышло!"/>
      <text id="CLICK_HERE" text="Щёлкните здесь"/>
      <text id="hint_0" text="Поменяйте местами две соседние фишки, чтобы собрать три одного цвета."/>
      <text id="hint_1" text="Опустите ключи вниз: ключ в собранном ряду летит на панель."/>
      <text id="hint_2" text="Часы: успейте до конца песка, чтобы получить медаль получше."/>
      <text id="hint_3" text="Ваши очки и ключи, которые ещё нужно собрать."/>
      <text id="hint_4" text="Такой обмен не даёт ряда из трёх, и фишки возвращаются."/>
      <text id="hint_5" text="Тотем готов: щёлкните его, а затем поле, чтобы применить заклинание."/>
      <text id="hint_6" text="Ряды из четырёх и более оставляют сильные фишки."/>
      <text id="hint_7" text="Чем длиннее каскад, тем больше очков."/>
      <text id="hint_8" text="Лёд: соберите фишку один раз, чтобы освободить её."/>
      <text id="hint_9" text="Камень не собирается; убирайте фишки вокруг него."/>
      <text id="hint_10" text="Прочную фишку нужно собрать дважды."/>
      <text id="hint_11" text="Ходов не осталось: поле раздаётся заново."/>
      <text id="hint_12" text="Здесь можно купить товары за собранные монеты."/>
      <text id="hint_13" text="Улучшение делает ваши бомбы сильнее."/>
      <text id="hint_14" text="Поставьте тотем в ячейку, чтобы взять его в игру."/>
      <text id="hint_15" text="Бонусы помогают на каждом уровне."/>
      <text id="hint_16" text="В каждой ячейке помещается один тотем."/>
      <text id="hint_17" text="Выйдите из лавки, чтобы начать уровень."/>
      <text id="hint_18" text="Медали приносят монеты: чем быстрее, тем больше."/>
      <text id="hint_19" text="Закладки ведут к открытым уровням."/>
      <text id="hint_20" text="Наполните флакон маны, чтобы пробудить тотем."/>
      <text id="hint_21" text="В лавке появились новые товары."/>
      <text id="minigame_0_help" text="Соберите все части, пока не вышло время."/>
      <text id="minigame_1_help" text="Поворачивайте фишки, пока все не покажут одну сторону."/>
      <text id="minigame_2_help" text="Запомните картинки и найдите пары."/>
      <text id="minigame_3_help" text="Поверните кольца так, чтобы замок открылся."/>
      <text id="minigame_4_help" text="Соберите картинку заново."/>
      <text id="gold_bonus" text="Золотая медаль! Монеты ваши."/>
      <text id="silver_bonus" text="Серебряная медаль! Монеты ваши."/>
      <text id="bronze_bonus" text="Бронзовая медаль! Монеты ваши."/>
      <text id="no_bonus" text="На этот раз без новой медали."/>
      <text id="RESULT_YOUR_TIME" text="Ваше время"/>
      <text id="RESULT_LEVEL_SCORE" text="Очки уровня"/>
      <text id="RESULT_TIME_BONUS" text="Бонус за время"/>
      <text id="RESULT_MANA_BONUS" text="Бонус за ману"/>
      <text id="RESULT_COINS" text="Монеты"/>
      <text id="RESULT_BEST_SCORE" text="Лучший счёт"/>
      <text id="RESULT_BEST_TIME" text="Лучшее время"/>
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
