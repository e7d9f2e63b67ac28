import { registerComponent } from '../../renderer/registry';
import { WeatherWidget } from './WeatherWidget';

registerComponent('weather', WeatherWidget);
registerComponent('live_weather', WeatherWidget);
